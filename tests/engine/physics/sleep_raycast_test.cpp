// Sleep and wake, raycasts on chosen layers, and determinism.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/random.h"
#include "physics_scene.h"

using namespace eg;
using test::PhysicsScene;

TEST(SleepTest, RestingBodiesFallAsleepAndWakeWhenTouched) {
  PhysicsScene s;
  s.floor();
  std::vector<RigidBody*> stack;
  for (int i = 0; i < 4; ++i) stack.push_back(&s.box("crate" + std::to_string(i), {0, 0.5f + i, 0}));
  s.steps(600);
  EXPECT_EQ(s.physics.awakeBodyCount(), 0);
  for (const RigidBody* b : stack) EXPECT_TRUE(b->isSleeping()) << b->node().name();
  const Vec3 top = stack.back()->node().position();
  // A force wakes the one it is given to; the touch wakes the rest of the stack.
  stack.front()->addForce({2000, 0, 0});
  EXPECT_FALSE(stack.front()->isSleeping());
  s.steps(2);
  EXPECT_GT(s.physics.awakeBodyCount(), 1);
  s.steps(60);
  EXPECT_NE(stack.back()->node().position(), top) << "the stack above moved";
}

// Switched-off bodies stay built, out of play: they must neither move nor
// be met while away, and must take part in full once back.
TEST(SleepTest, ABodyBackFromBeingSwitchedOffLandsOnASleepingOneAndWakesIt) {
  PhysicsScene s;
  s.floor();
  RigidBody& below = s.box("below", {0, 0.5f, 0});
  RigidBody& dropped = s.box("dropped", {0, 3, 0});
  s.steps(1);
  dropped.node().setActive(false);  // parked high above
  const Vec3 parkedAt = dropped.node().position();
  s.steps(300);
  ASSERT_TRUE(below.isSleeping());
  EXPECT_EQ(dropped.node().position(), parkedAt);
  dropped.node().setActive(true);
  s.steps(90);  // a fall of 1.5 m takes 0.55 s
  EXPECT_FALSE(below.isSleeping()) << "the landing woke the body below";
  s.steps(300);
  EXPECT_NEAR(dropped.node().position().y, 1.5f, 0.05f) << "it rests on the body below";
  EXPECT_NEAR(below.node().position().y, 0.5f, 0.05f);
}

TEST(SleepTest, SleepStopsABodyUntilWokenUp) {
  PhysicsScene s;
  RigidBody& body = s.box("body", {0, 5, 0});
  body.setVelocity({3, 0, 0});
  s.steps(10);
  body.sleep();
  EXPECT_TRUE(body.isSleeping());
  EXPECT_EQ(body.velocity(), Vec3{0});
  const Vec3 at = body.node().position();
  s.steps(60);
  EXPECT_EQ(body.node().position(), at) << "asleep in mid-air";
  body.wakeUp();
  s.steps(10);
  EXPECT_LT(body.node().position().y, at.y);
  // Asked before the body was ever built, sleep holds from its first step.
  RigidBody& early = s.box("early", {5, 5, 0});
  early.sleep();
  s.steps(10);
  EXPECT_TRUE(early.isSleeping());
  EXPECT_EQ(early.node().position(), (Vec3{5, 5, 0}));
}

// Game code that holds a body by writing back the pose it already has (as
// a hovering target does every frame) must not keep it awake; a move by
// code, however small, still wakes it and is kept.
TEST(SleepTest, WritingBackItsOwnPoseLetsABodySleep) {
  PhysicsScene s;
  s.floor();
  RigidBody& held = s.box("held", {0, 0.5f, 0});
  Node& n = held.node();
  for (int i = 0; i < 300 && !held.isSleeping(); ++i) {
    n.setPositionAndRotation(n.position(), n.rotation());
    s.steps(1);
  }
  ASSERT_TRUE(held.isSleeping());
  const Vec3 nudged = n.position() + Vec3{0.001f, 0, 0};
  n.setPosition(nudged);
  s.steps(1);
  EXPECT_FALSE(held.isSleeping());
  EXPECT_NEAR(n.position().x, nudged.x, 1e-5f);
}

// A hold that writes a settled body's pose back every few steps, correcting
// the solver's tiny drift, must not keep it awake; a real move by code
// still restarts the wait.
TEST(SleepTest, SmallCorrectionsByCodeLetABodySleepAndRealMovesDoNot) {
  PhysicsScene s;
  s.floor();
  RigidBody& held = s.box("held", {0, 0.5f, 0});
  Node& n = held.node();
  const Vec3 hold = n.position();
  int steps = 0;
  for (; steps < 300 && !held.isSleeping(); ++steps) {
    if (steps % 6 == 0) n.setPosition({hold.x + (steps % 12 == 0 ? 1e-4f : 0.0f), n.position().y, hold.z});
    s.steps(1);
  }
  EXPECT_TRUE(held.isSleeping()) << "awake after " << steps << " steps";

  RigidBody& moved = s.box("moved", {5, 0.5f, 0});
  for (int i = 0; i < 120; ++i) {
    if (i % 6 == 0) moved.node().translate({0.05f, 0, 0});
    s.steps(1);
    ASSERT_FALSE(moved.isSleeping()) << "asleep at step " << i << " while code kept moving it";
  }
}

// Stillness is judged on recent motion: a body must never sleep where it
// is still falling or toppling, nor go on sleeping when its support leaves.
TEST(SleepTest, NothingSleepsInMidFallOrMidTopple) {
  PhysicsScene s;
  s.floor();
  RigidBody& moved = s.box("moved", {-4, 0.5f, 0});
  RigidBody& onMoved = s.box("onMoved", {-4, 1.5f, 0}, Vec3{0.6f});
  s.steps(180);
  // Rests a while, not yet asleep, on a support then knocked out from under it.
  RigidBody& knocked = s.box("knocked", {0, 0.5f, 0});
  RigidBody& onKnocked = s.box("onKnocked", {0, 1.5f, 0}, Vec3{0.6f});
  s.steps(20);
  ASSERT_TRUE(onMoved.isSleeping());
  moved.node().setPosition({-4, 0.5f, 10});  // taken away by code
  knocked.setVelocity({12, 0, 0});
  // A tall block tilted past its tipping point, let go at rest.
  Node& tall = s.world().createNode("tall");
  tall.setPosition({-10, 1.1f, 0});
  tall.setRotation(glm::angleAxis(glm::radians(25.0f), Vec3{0, 0, 1}));
  tall.add<BoxCollider>().setSize({0.5f, 2, 0.5f});
  RigidBody& toppling = tall.add<RigidBody>();
  s.steps(300);
  for (const RigidBody* top : {&onMoved, &onKnocked}) {
    EXPECT_NEAR(top->node().position().y, 0.3f, 0.05f) << top->node().name() << " lies on the floor";
    EXPECT_TRUE(top->isSleeping());
  }
  EXPECT_LT(tall.position().y, 0.3f) << "the tall block lies on its side";
  EXPECT_TRUE(toppling.isSleeping());
}

// A body told it may sleep once still skips the wait, but never sleeps in
// mid-fall, nor while anything it rests on or against still moves.
TEST(SleepTest, SleepIfStillSkipsTheWaitOnlyWhereAllIsStill) {
  PhysicsScene s;
  s.floor();
  std::vector<RigidBody*> stack;
  for (int i = 0; i < 3; ++i) stack.push_back(&s.box("crate" + std::to_string(i), {0, 0.5f + i, 0}));
  RigidBody& falling = s.box("falling", {5, 6, 0});
  RigidBody& lifted = s.box("lifted", {-5, 0.5f, 0});
  s.steps(12);  // the stack at rest, far from done waiting to sleep
  EXPECT_FALSE(falling.sleepIfStill());
  EXPECT_TRUE(stack.front()->sleepIfStill());
  s.steps(2);
  for (const RigidBody* b : stack) EXPECT_FALSE(b->isSleeping()) << "the crates above are still waiting";
  for (RigidBody* b : stack) EXPECT_TRUE(b->sleepIfStill());
  s.steps(2);
  for (const RigidBody* b : stack) EXPECT_TRUE(b->isSleeping()) << b->node().name();
  EXPECT_FALSE(falling.isSleeping());
  // At rest but lifted by code into mid-air: not still, it must fall.
  ASSERT_FALSE(lifted.isSleeping());
  lifted.setPosition({-5, 4, 0});
  EXPECT_FALSE(lifted.sleepIfStill());
  s.steps(120);
  EXPECT_NEAR(falling.node().position().y, 0.5f, 0.05f) << "it fell all the way";
  EXPECT_NEAR(lifted.node().position().y, 0.5f, 0.05f) << "it fell from where code put it";
}

TEST(RaycastTest, HitsTheNearestColliderOnTheChosenLayers) {
  PhysicsScene s;
  s.floor({0, 0, 4}, Vec3{1}, 3, "near");
  Collider& trigger = s.triggerBox("trigger", {0, 0, 2}, Vec3{1}, 5);
  s.floor({0, 0, 8}, Vec3{1}, 4, "far");
  RigidBody& crate = s.box("crate", {0, 0, 12}, Vec3{1}, 6);
  crate.setUseGravity(false);
  // A compound: its child on layer 7 counts for layer 7 only.
  Node& root = s.world().createNode("root");
  root.setPosition({0, 0, 16});
  root.add<SphereCollider>().setRadius(0.1f);
  Node& wing = s.world().createNode("wing", &root);
  wing.setLayer(7);
  wing.setLocalPosition({0, 0, -1});
  wing.add<BoxCollider>();
  root.add<RigidBody>().setUseGravity(false);

  auto hitName = [&](uint32_t mask, bool triggers = true) -> std::string {
    const auto hit = s.physics.raycast({0, 0, 0}, {0, 0, 2}, 100, mask, triggers);
    return hit ? hit->collider->node().name() : "none";
  };
  EXPECT_EQ(hitName(kAllLayers), "trigger");
  EXPECT_EQ(hitName(kAllLayers, false), "near");
  EXPECT_EQ(hitName(layerBit(4) | layerBit(6)), "far");
  EXPECT_EQ(hitName(layerBit(6)), "crate");
  EXPECT_EQ(hitName(layerBit(7)), "wing");
  EXPECT_EQ(hitName(layerBit(9)), "none");

  const auto hit = s.physics.raycast({0, 0, 0}, {0, 0, 1}, 100, layerBit(6));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 11.5f, 1e-3f);
  EXPECT_NEAR(hit->point.z, 11.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
  EXPECT_EQ(hit->body, &crate);
  EXPECT_FALSE(s.physics.raycast({0, 0, 0}, {0, 0, 1}, 11.0f, layerBit(6))) << "out of reach";
  // Colliders made or moved this frame are seen at once.
  trigger.node().setPosition({0, 0, 1});
  EXPECT_NEAR(s.physics.raycast({0, 0, 0}, {0, 0, 1})->distance, 0.5f, 1e-3f);
  EXPECT_FALSE(s.physics.raycast({0, 0, 0}, {0, 0, 0})) << "no direction";
  EXPECT_EQ(PhysicsSystem::current(), &s.physics);
}

namespace {
// A pile of boxes and balls dropped at seeded random places, run for 1000
// steps; returns every pose, as bits.
std::vector<float> runPile(uint64_t seed) {
  PhysicsScene s;
  Random::seed(seed);
  s.floor();
  std::vector<RigidBody*> bodies;
  for (int i = 0; i < 40; ++i) {
    const Vec3 at{Random::range(-2.0f, 2.0f), Random::range(1.0f, 8.0f), Random::range(-2.0f, 2.0f)};
    if (i % 3 == 0) {
      Node& n = s.world().createNode("ball");
      n.setPosition(at);
      n.add<SphereCollider>().setRadius(Random::range(0.2f, 0.6f));
      bodies.push_back(&n.add<RigidBody>());
    } else {
      bodies.push_back(&s.box("box", at, Vec3{Random::range(0.3f, 1.2f)}));
    }
    bodies.back()->setAngularVelocity({Random::range(-3.0f, 3.0f), 0, 0});
  }
  s.steps(1000);
  std::vector<float> out;
  for (const RigidBody* b : bodies) {
    const Vec3 p = b->node().position();
    const Quat q = b->node().rotation();
    out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
  }
  return out;
}
}  // namespace

TEST(DeterminismTest, SameSceneGivesBitIdenticalPosesOver1000Steps) {
  const std::vector<float> first = runPile(42);
  const std::vector<float> second = runPile(42);
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  EXPECT_NE(runPile(43), first) << "the seed matters";
}

TEST(DeterminismTest, ReloadedSceneReplaysExactly) {
  World::registerScene("physics-pile", [](World& w) {
    Node& floor = w.createNode("floor");
    floor.setPosition({0, -0.5f, 0});
    floor.add<BoxCollider>().setSize({20, 1, 20});
    for (int i = 0; i < 12; ++i) {
      Node& n = w.createNode("box");
      n.setPosition({Random::range(-1.0f, 1.0f), 1.0f + i, Random::range(-1.0f, 1.0f)});
      n.add<BoxCollider>();
      n.add<RigidBody>();
    }
  });
  PhysicsScene s;
  auto play = [&] {
    Random::seed(7);
    s.world().loadSceneNow("physics-pile");
    s.steps(400);
    std::vector<Vec3> poses;
    for (Node* n : s.world().nodes()) poses.push_back(n->position());
    return poses;
  };
  const auto first = play();
  const auto second = play();
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
}

TEST(PhysicsSystemTest, TakesInBodiesMadeBeforeItAndKeepsSurvivorsAcrossLoads) {
  test::Headless h;
  CollisionLayers::setAll(true);
  Node& early = h.world.createNode("early");
  early.setPosition({0, 10, 0});
  early.add<SphereCollider>();
  auto& body = early.add<RigidBody>();
  early.setSurvivesLoads(true);
  World::registerScene("physics-empty", [](World&) {});
  {
    PhysicsSystem physics(h.world);
    h.frames(30);
    EXPECT_LT(early.position().y, 9.0f) << "taken in and falling";
    const Vec3 v = body.velocity();
    h.world.loadSceneNow("physics-empty");
    EXPECT_EQ(body.velocity(), v) << "a survivor keeps its motion in the new scene's world";
    h.frames(1);
    EXPECT_LT(body.velocity().y, v.y);
  }
  // The system is gone: the body is no longer simulated, and nothing dangles.
  const Vec3 at = early.position();
  h.frames(10);
  EXPECT_EQ(early.position(), at);
  early.destroy();
  h.frames(1);
}
