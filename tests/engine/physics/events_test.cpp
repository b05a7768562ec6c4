// Contact and trigger begin events: once per pair, to both sides and to a
// child collider's body, and nothing from colliders that left the world.
#include <gtest/gtest.h>

#include "physics_scene.h"

using namespace eg;
using test::EventLog;
using test::PhysicsScene;

TEST(ContactEventsTest, ContactBeginsOnceForBothSidesWithPoints) {
  PhysicsScene s;
  auto& floorLog = s.floor().add<EventLog>();
  RigidBody& box = s.box("box", {0, 1.5f, 0});
  auto& boxLog = box.node().add<EventLog>();
  s.steps(600);  // falls, bounces a little, rests
  ASSERT_EQ(boxLog.contactNames(), std::vector<std::string>{"floor"});
  ASSERT_EQ(floorLog.contactNames(), std::vector<std::string>{"box"});
  const Contact& c = boxLog.contacts[0];
  EXPECT_EQ(&c.collider->node(), &box.node());
  EXPECT_EQ(c.otherBody, nullptr) << "the floor is static";
  EXPECT_EQ(floorLog.contacts[0].otherBody, &box);
  ASSERT_GE(c.pointCount, 1);
  EXPECT_NEAR(c.firstPoint().position.y, 0.0f, 0.05f) << "on the floor's top";
  EXPECT_NEAR(c.firstPoint().normal.y, 1.0f, 1e-3f) << "towards the box";
  EXPECT_NEAR(floorLog.contacts[0].firstPoint().normal.y, -1.0f, 1e-3f) << "towards the floor";
  EXPECT_TRUE(boxLog.triggers.empty());
}

TEST(ContactEventsTest, TriggerSeesABodyEnterOnceAndAgainAfterItLeft) {
  PhysicsScene s;
  CollisionLayers::setCollides(12, 7, false);
  Collider& finish = s.triggerBox("finish", {0, 0, 0}, {2, 2, 2}, 12);
  auto& finishLog = finish.node().add<EventLog>();
  // A node that code moves carries a kinematic body.
  RigidBody& gun = s.box("gun", {-5, 0, 0});
  gun.setKinematic(true);
  auto& gunLog = gun.node().add<EventLog>();
  RigidBody& other = s.box("other", {-5, 0, 3}, Vec3{1}, 7);  // a layer the finish ignores
  other.setKinematic(true);
  auto drive = [&](float dx, int steps) {
    for (int i = 0; i < steps; ++i) {
      gun.node().translate({dx, 0, 0});
      other.node().setPosition(gun.node().position());
      s.steps(1);
    }
  };
  drive(0.1f, 50);  // in, staying inside for a while
  EXPECT_EQ(finishLog.triggerNames(), std::vector<std::string>{"gun"});
  EXPECT_EQ(gunLog.triggerNames(), std::vector<std::string>{"finish"});
  drive(0.1f, 50);   // out
  drive(-0.1f, 50);  // and back in
  EXPECT_EQ(finishLog.triggerNames(), (std::vector<std::string>{"gun", "gun"}));
  EXPECT_TRUE(finishLog.contacts.empty()) << "a trigger never makes a contact";
}

TEST(ContactEventsTest, TriggerOnABodySeesSleepingBodiesWhenSwitchedOn) {
  // A blast volume: off until the explosion, then it must reach blocks that sleep.
  PhysicsScene s;
  s.floor();
  RigidBody& block = s.box("block", {1, 0.5f, 0});
  auto& blockLog = block.node().add<EventLog>();
  RigidBody& bomb = s.box("bomb", {-1, 0.5f, 0});
  Collider& blast = s.triggerBox("blast", {0, 0, 0}, Vec3{4}, 15);
  blast.node().setParent(&bomb.node(), false);
  blast.node().setActive(false);
  s.steps(600);
  ASSERT_TRUE(block.isSleeping());
  ASSERT_TRUE(bomb.isSleeping());
  blast.node().setActive(true);
  s.steps(2);
  EXPECT_EQ(blockLog.triggerNames(), std::vector<std::string>{"blast"});
  EXPECT_TRUE(bomb.node().get<EventLog>() == nullptr);
}

TEST(ContactEventsTest, ChildColliderEventsReachTheBodyNodeToo) {
  PhysicsScene s;
  s.floor();
  Node& root = s.world().createNode("root");
  root.setPosition({0, 2, 0});
  Node& foot = s.world().createNode("foot", &root);
  foot.add<BoxCollider>();
  root.add<RigidBody>();
  auto& rootLog = root.add<EventLog>();
  auto& footLog = foot.add<EventLog>();
  s.steps(300);
  EXPECT_EQ(rootLog.contactNames(), std::vector<std::string>{"floor"});
  EXPECT_EQ(footLog.contactNames(), std::vector<std::string>{"floor"});
  EXPECT_EQ(&rootLog.contacts[0].collider->node(), &foot) << "the collider that touched";
}

TEST(ContactEventsTest, DeactivatedNodeLeavesTheWorldAtOnce) {
  PhysicsScene s;
  s.floor();
  RigidBody& shelf = s.box("shelf", {0, 2, 0}, {2, 0.2f, 2});
  shelf.setKinematic(true);
  RigidBody& box = s.box("box", {0, 3, 0});
  auto& boxLog = box.node().add<EventLog>();
  s.steps(240);
  ASSERT_NEAR(box.node().position().y, 2.6f, 0.02f) << "rests on the shelf";
  EXPECT_EQ(boxLog.contactNames(), std::vector<std::string>{"shelf"});
  EXPECT_EQ(s.physics.bodyCount(), 2);
  shelf.node().setActive(false);
  EXPECT_EQ(s.physics.bodyCount(), 1);
  s.steps(240);
  EXPECT_NEAR(box.node().position().y, 0.5f, 0.02f) << "fell through where the shelf was";
  EXPECT_EQ(boxLog.contactNames(), (std::vector<std::string>{"shelf", "floor"}));
  // Back in the world, the overlap with the box is a new one.
  shelf.node().setPosition({0, 0.5f, 0});
  box.node().setActive(false);
  shelf.node().setActive(true);
  box.node().setActive(true);
  s.steps(2);
  EXPECT_EQ(boxLog.contactNames(), (std::vector<std::string>{"shelf", "floor", "floor", "shelf"}));
}

TEST(ContactEventsTest, DisabledColliderFiresNothingAndIsANewOverlapWhenEnabled) {
  PhysicsScene s;
  Collider& turn = s.triggerBox("turn", {0, 0, 0}, Vec3{2}, 18);
  RigidBody& gun = s.box("gun", {0, 0, 0});
  gun.setKinematic(true);
  auto& gunLog = gun.node().add<EventLog>();
  s.steps(2);
  EXPECT_EQ(gunLog.triggerNames(), std::vector<std::string>{"turn"});
  turn.setEnabled(false);
  for (int i = 0; i < 5; ++i) {
    gun.node().translate({0.01f, 0, 0});
    s.steps(1);
  }
  EXPECT_EQ(gunLog.triggers.size(), 1u);
  turn.setEnabled(true);
  s.steps(1);
  EXPECT_EQ(gunLog.triggerNames(), (std::vector<std::string>{"turn", "turn"}));
}

TEST(ContactEventsTest, AWallMadeFromWhatASwitchedOffTriggerLeftIsSolid) {
  PhysicsScene s;
  Collider& zone = s.triggerBox("zone", {0, 6, 0}, Vec3{2});
  s.steps(1);
  zone.setEnabled(false);  // what its Bullet object was kept in serves the next one
  s.floor();
  RigidBody& falling = s.box("falling", {0, 2, 0});
  auto& log = falling.node().add<EventLog>();
  s.steps(120);
  EXPECT_NEAR(falling.position().y, 0.5f, 0.05f);
  EXPECT_EQ(log.contactNames(), std::vector<std::string>{"floor"});
  EXPECT_TRUE(log.triggers.empty());
}

TEST(ContactEventsTest, ColliderDeactivatedByAHandlerGetsNoMoreEvents) {
  // A target that accepts a hit deactivates the bullet; the bullet hears nothing after.
  struct Target : Component {
    void onContactBegin(const Contact& c) override { c.otherNode().setActive(false); }
  };
  PhysicsScene s;
  Node& target = s.floor({0, 0, 0}, Vec3{2}, 0, "target");
  target.add<Target>();
  std::vector<RigidBody*> bullets;
  for (int i = 0; i < 2; ++i) {
    RigidBody& b = s.box("bullet" + std::to_string(i), {i * 0.5f - 0.25f, 3, 0}, Vec3{0.2f});
    b.setVelocity({0, -10, 0});
    b.node().add<test::EventLog>();
    bullets.push_back(&b);
  }
  s.steps(60);
  for (RigidBody* b : bullets) {
    EXPECT_FALSE(b->node().activeInHierarchy());
    // The target comes first (created first), so the bullet's own log stays empty.
    EXPECT_TRUE(b->node().get<test::EventLog>()->contacts.empty()) << b->node().name();
  }
}

TEST(ContactEventsTest, ShapeRebuiltWhileTouchingIsNotANewContact) {
  PhysicsScene s;
  s.floor();
  RigidBody& box = s.box("box", {0, 0.5f, 0});
  auto& log = box.node().add<EventLog>();
  s.steps(60);
  ASSERT_EQ(log.contacts.size(), 1u);
  box.node().setLocalScale(1.2f);
  box.setKinematic(true);
  box.setKinematic(false);
  s.steps(60);
  EXPECT_EQ(log.contacts.size(), 1u);
}

TEST(ContactEventsTest, FastSmallBodyStopsAtAThinWallAndReportsIt) {
  // A shot at twice the game's bullet speed against a wall thinner than one step of its flight.
  PhysicsScene s;
  Node& wall = s.floor({0, 0, 5}, {4, 4, 0.1f}, 0, "wall");
  auto& wallLog = wall.add<EventLog>();
  Node& shot = s.shot({0, 0, 0}, {0, 0, 100}).node();
  s.steps(30);
  EXPECT_LT(shot.position().z, 5.0f) << "did not tunnel through";
  EXPECT_EQ(wallLog.contactNames(), std::vector<std::string>{"shot"});
}

TEST(ContactEventsTest, FastSmallBodyStopsAtAThinWallOnSlantedPaths) {
  // Paths moving on every axis, from either side, aimed at the middle and at
  // a corner: the sweep must find the wall whatever the signs of the move.
  struct Path {
    Vec3 start, velocity;
  };
  for (const Path& p :
       {Path{{-3, 1, 0}, {60, -20, 100}}, Path{{3, -1, 10}, {-60, 20, -100}}, Path{{-1.1f, -1.1f, 0}, {60, 60, 100}}}) {
    PhysicsScene s;
    Node& wall = s.floor({0, 0, 5}, {4, 4, 0.1f}, 0, "wall");
    auto& wallLog = wall.add<EventLog>();
    Node& shot = s.shot(p.start, p.velocity).node();
    s.steps(30);
    const bool fromFront = p.velocity.z > 0;
    EXPECT_EQ(shot.position().z < 5.0f, fromFront) << "did not tunnel through, from z " << p.start.z;
    EXPECT_EQ(wallLog.contactNames(), std::vector<std::string>{"shot"}) << "from z " << p.start.z;
  }
}

TEST(ContactEventsTest, FastSmallBodyTurnedInFlightStopsAtAWallOnItsNewPath) {
  // Its broadphase bounds reach ahead along the old path; the new one must
  // still meet the wall.
  PhysicsScene s;
  Node& wall = s.floor({5, 0, 2}, {0.1f, 4, 4}, 0, "wall");
  auto& wallLog = wall.add<EventLog>();
  RigidBody& body = s.shot({0, 0, 0}, {0, 0, 100});
  const Node& shot = body.node();
  s.steps(2);
  body.setVelocity({100, 0, 0});
  s.steps(30);
  EXPECT_LT(shot.position().x, 5.0f) << "did not tunnel through";
  EXPECT_EQ(wallLog.contactNames(), std::vector<std::string>{"shot"});
}

TEST(ContactEventsTest, FastBodyRemovedRightAfterAPredictedHitLeavesNothingBehind) {
  // Bullet keeps a fast body's predicted contact until the next step; a body
  // deactivated and destroyed in between must not be reached through it.
  PhysicsScene s;
  s.floor({0, 0, 5}, {4, 4, 0.1f}, 0, "wall");
  for (int round = 0; round < 3; ++round) {
    Node& shot = s.shot({0, 0, 0}, {0, 0, 60}).node();
    while (shot.position().z < 4.7f) s.steps(1);  // the last step saw the wall coming
    shot.setActive(false);
    shot.destroy();
    s.steps(3);
  }
  EXPECT_EQ(s.physics.bodyCount(), 0);
}

TEST(ContactEventsTest, AShotStoppedByAWallLeavesWhatSleepsBehindItAsleep) {
  // A fast shot's broadphase bounds reach past the wall; only what its flight
  // really comes near may wake.
  PhysicsScene s;
  s.floor();
  s.floor({0, 1, 3}, {4, 2, 1}, 0, "wall");
  RigidBody& behind = s.box("behind", {0, 0.5f, 4.5f});
  s.steps(600);
  ASSERT_TRUE(behind.isSleeping());
  s.shot({0, 0.5f, 0}, {0, 0, 60});
  for (int i = 0; i < 30; ++i) {
    s.steps(1);
    ASSERT_TRUE(behind.isSleeping()) << "woken at step " << i;
  }
}
