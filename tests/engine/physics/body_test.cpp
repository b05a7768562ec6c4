// Rigid bodies: falling and resting, forces, drag, gravity, teleports,
// kinematic moves, and bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "physics_scene.h"

using namespace eg;
using test::PhysicsScene;

namespace {
// Calls a function in every physics step, before the Bullet step.
struct EachStep : Component {
  // May be left empty: onPhysicsStep tests it first, because calling an empty std::function
  // throws. A lambda that captures locals by reference must not be run after those locals are
  // gone.
  std::function<void()> run;
  void onPhysicsStep() override {
    if (run) run();
  }
};
}  // namespace

TEST(RigidBodyTest, BoxFallsAndRestsOnStaticFloor) {
  PhysicsScene s;
  s.floor();
  RigidBody& box = s.box("box", {0, 3, 0});
  s.steps(60);
  // Sixty steps are half a second, in which free fall covers about 1.2 m, so the box is near y =
  // 1.8 and still well above its resting height of 0.5.
  EXPECT_LT(box.node().position().y, 2.5f) << "falling";
  EXPECT_LT(box.velocity().y, -1.0f);
  s.steps(600);
  EXPECT_NEAR(box.node().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(box.position().y, box.node().position().y, 1e-6f);
  EXPECT_NEAR(glm::length(box.velocity()), 0.0f, 0.01f);
  EXPECT_NEAR(box.node().position().x, 0.0f, 1e-3f);
}

TEST(RigidBodyTest, ForceForOneStepAddsForceOverMassTimesStep) {
  // At time scale 2 the step is 2/120 s: the gain follows the step length.
  for (const float timeScale : {1.0f, 2.0f}) {
    PhysicsScene s;
    Time::setTimeScale(timeScale);
    Time::setFixedDeltaTime(timeScale / 120.0f);
    // The last two arguments are the layer, 0, and the mass, 2. The mass differs from 1 so that a
    // force applied without dividing by it would show.
    RigidBody& body = s.box("body", {0, 10, 0}, Vec3{1}, 0, 2.0f);
    body.setUseGravity(false);
    body.setAngularDrag(0);
    auto& pusher = body.node().add<EachStep>();
    int stepsRun = 0;
    pusher.run = [&] {
      // The post-increment makes this true in the second step only: the count reads 0 in the first
      // step and 1 in the second. steps(2) therefore ends right after the step that had the force.
      if (stepsRun++ == 1) body.addForce({10, 0, -4});
    };
    s.steps(2);
    const float dt = timeScale / 120.0f;
    EXPECT_FLOAT_EQ(body.velocity().x, 10.0f / 2.0f * dt) << "time scale " << timeScale;
    EXPECT_FLOAT_EQ(body.velocity().z, -4.0f / 2.0f * dt);
    s.steps(3);  // the force lasted one step only
    EXPECT_FLOAT_EQ(body.velocity().x, 10.0f / 2.0f * dt);
    // A step moves the body with the velocity it has just gained, so the pushed step counts as
    // well as the three after it: four moves of 5 * dt * dt, about 0.00139 m at time scale 1.
    EXPECT_NEAR(body.node().position().x, 4 * 10.0f / 2.0f * dt * dt, 1e-6f);
  }
}

TEST(RigidBodyTest, DragDividesVelocityByOnePlusDragTimesStep) {
  PhysicsScene s;
  RigidBody& body = s.box("body", {0, 10, 0});
  body.setUseGravity(false);
  body.setDrag(3.0f);
  body.setVelocity({6, 0, 0});
  s.steps(1);
  // With a step of 1/120 s the divisor is 1.025, so 6 becomes about 5.854 and, after the second
  // step, 5.711. Dividing never turns the velocity round, however large the drag.
  EXPECT_FLOAT_EQ(body.velocity().x, 6.0f / (1.0f + 3.0f * s.step()));
  s.steps(1);
  EXPECT_FLOAT_EQ(body.velocity().x, 6.0f / std::pow(1.0f + 3.0f * s.step(), 2.0f));
}

TEST(RigidBodyTest, HugeDragHoldsBodyStillAndAngularDragStopsSpin) {
  PhysicsScene s;
  RigidBody& held = s.box("held", {0, 5, 0});
  // Gravity stays on here. A step adds about 0.08 m/s, and dividing by 1 + 99999/120, about 834,
  // leaves 0.0001 m/s, or 0.1 mm of fall in the whole second. This holds only if drag also divides
  // the speed gained in the same step.
  held.setDrag(99999);
  RigidBody& spinner = s.box("spinner", {5, 5, 0});
  spinner.setUseGravity(false);
  spinner.setAngularVelocity({0, 20, 0});
  spinner.setAngularDrag(99999);
  s.steps(120);
  EXPECT_NEAR(held.node().position().y, 5.0f, 1e-3f);
  EXPECT_LT(glm::length(spinner.angularVelocity()), 0.01f);
}

TEST(RigidBodyTest, GravityOffFloatsAndKeepsVelocity) {
  PhysicsScene s;
  RigidBody& body = s.box("body", {0, 5, 0});
  body.setUseGravity(false);
  body.setVelocity({1, 0, 0});
  s.steps(120);
  EXPECT_NEAR(body.node().position().y, 5.0f, 1e-5f);
  // 120 steps of 1/120 s at 1 m/s; any drag by default would leave the body short of 1.
  EXPECT_NEAR(body.node().position().x, 1.0f, 1e-3f);
  body.setUseGravity(true);
  s.steps(10);
  EXPECT_LT(body.velocity().y, -0.5f);
}

TEST(RigidBodyTest, TeleportsStartTheNextStepWhereCodePutTheBody) {
  PhysicsScene s;
  RigidBody& body = s.box("body", {0, 5, 0});
  body.setUseGravity(false);
  body.setVelocity({2, 0, 0});
  s.steps(10);
  body.setPosition({0, 20, 0});
  // Read back before any step runs: the new position must show at once.
  EXPECT_EQ(body.position(), (Vec3{0, 20, 0}));
  s.steps(1);
  EXPECT_NEAR(body.node().position().x, 2 * s.step(), 1e-5f) << "velocity kept";
  EXPECT_NEAR(body.node().position().y, 20, 1e-5f);
  // Moving the node itself is a teleport too, also with a rotation.
  body.node().setPositionAndRotation({-3, 4, 0}, fromEuler(0, 90, 0));
  s.steps(1);
  // The velocity is in world space, so the quarter turn about y does not redirect it and the body
  // still moves along +x.
  EXPECT_NEAR(body.node().position().x, -3 + 2 * s.step(), 1e-5f);
  EXPECT_NEAR(body.node().eulerAngles().y, 90, 1e-3f);
}

TEST(RigidBodyTest, KinematicBodyGoesWhereCodePutsItAndPushes) {
  PhysicsScene s;
  s.floor();
  RigidBody& pusher = s.box("pusher", {-3, 0.5f, 0});
  pusher.setKinematic(true);
  RigidBody& crate = s.box("crate", {0, 0.5f, 0});
  s.steps(10);
  for (int i = 0; i < 120; ++i) {
    pusher.node().translate({0.02f, 0, 0});
    s.steps(1);
  }
  // 120 moves of 0.02 m from -3 give -0.6. The pusher's front face ends at -0.1, having started
  // the crate's near face from -0.5, so the crate must have moved about 0.4 m; 0.3 leaves slack.
  EXPECT_NEAR(pusher.node().position().x, -0.6f, 1e-4f) << "kinematic bodies do not fall or get pushed";
  EXPECT_NEAR(pusher.node().position().y, 0.5f, 1e-5f);
  EXPECT_GT(crate.node().position().x, 0.3f) << "the crate was pushed";
}

// Contacts of objects lying still are kept from step to step; one that
// creeps, however slowly, must still meet what it creeps into.
TEST(RigidBodyTest, AKinematicBodyCreepingSlowerThanAMillimetreAStepStillPushes) {
  PhysicsScene s;
  s.floor();
  RigidBody& pusher = s.box("pusher", {-1.03f, 0.5f, 0});  // 3 cm short of the crate
  pusher.setKinematic(true);
  RigidBody& crate = s.box("crate", {0, 0.5f, 0});
  // A second without motion first, so that the creep starts from objects already lying still.
  s.steps(120);
  for (int i = 0; i < 600; ++i) {
    pusher.node().translate({0.0004f, 0, 0});
    s.steps(1);
  }
  // The pusher creeps 600 * 0.0004 = 0.24 m, the first 0.03 m of it closing the gap, which leaves
  // about 0.21 m of pushing.
  EXPECT_GT(crate.node().position().x, 0.15f) << "the crate was pushed, not passed into";
  // Two unit boxes that touch have centres 1 m apart, so this allows at most 5 cm of overlap.
  EXPECT_GT(crate.node().position().x - pusher.node().position().x, 0.95f);
}

TEST(RigidBodyTest, BadInputIsLoggedAndNeverReachesBullet) {
  PhysicsScene s;
  s.floor();
  RigidBody& body = s.box("body", {0, 3, 0});
  log::Capture capture;
  body.setMass(0);
  body.setMass(-2);
  body.setMass(std::nanf(""));
  // One message for each call: zero, negative and NaN are all refused, and repeats are not merged.
  // The mass then still reads 1, as before the calls.
  EXPECT_EQ(capture.count("mass"), 3);
  EXPECT_EQ(body.mass(), 1.0f);
  body.addForce({std::nanf(""), 0, 0});
  body.setVelocity({0, INFINITY, 0});
  body.setDrag(-1);
  EXPECT_TRUE(capture.contains("force (NaN, 0, 0) is not finite"));
  EXPECT_TRUE(capture.contains("velocity"));
  EXPECT_TRUE(capture.contains("drag -1"));
  // A box of zero size and a hull without points become tiny shapes.
  Node& flat = s.world().createNode("flat");
  flat.setPosition({3, 2, 0});
  flat.add<BoxCollider>().setSize({1, 0, 1});
  auto& flatBody = flat.add<RigidBody>();
  Node& empty = s.world().createNode("empty");
  empty.setPosition({-3, 2, 0});
  empty.add<MeshCollider>();
  auto& emptyBody = empty.add<RigidBody>();
  s.steps(300);
  EXPECT_TRUE(capture.contains("box size y 0 is not a positive size"));
  EXPECT_TRUE(capture.contains("mesh collider on empty has no finite points"));
  for (const RigidBody* b : {&body, &flatBody, &emptyBody}) {
    const Vec3 p = b->node().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << b->node().name();
    // A body that missed the floor would be many metres down after these 2.5 s, while the tiny
    // shapes rest with their nodes close to y = 0.
    EXPECT_GT(p.y, -0.1f) << b->node().name() << " rests on the floor";
  }
  EXPECT_NEAR(body.node().position().y, 0.5f, 0.02f);
  // A node moved to NaN by code stays where physics had it.
  body.node().setPosition({NAN, 0, 0});
  s.steps(1);
  EXPECT_TRUE(capture.contains("not finite; it stays at"));
  // The refused position had y = 0, so a height of 0.5 shows that the whole vector was dropped and
  // not just its NaN x.
  EXPECT_NEAR(body.node().position().y, 0.5f, 0.02f);
}

TEST(RigidBodyTest, RotationLocksKeepATallBoxUprightWhenPushedOffCentre) {
  // A tall box shoved at its top would topple; locked about x and z it
  // slides upright, and code may still turn it about y.
  for (const bool locked : {false, true}) {
    PhysicsScene s;
    s.floor();
    RigidBody& tall = s.box("tall", {0, 2, 0}, {1, 4, 1});
    if (locked) tall.setRotationLocks(true, false, true);
    s.steps(30);
    // The ram weighs 50 and flies 1.5 m above the tall box's centre, with gravity off to hold that
    // height. It has 5 m to cover at 12 m/s, so it hits after about 50 of the 240 steps.
    Node& ram = s.box("ram", {-6, 3.5f, 0}, Vec3{1}, 0, 50).node();
    ram.get<RigidBody>()->setUseGravity(false);
    ram.get<RigidBody>()->setVelocity({12, 0, 0});
    s.steps(240);
    // Rounding can take the dot product of two unit vectors just past 1, where acos gives NaN and
    // the comparisons below would fail for an upright box.
    const float tilt = glm::degrees(std::acos(std::clamp(glm::dot(tall.node().up(), kUp), -1.0f, 1.0f)));
    if (locked) {
      EXPECT_LT(tilt, 0.5f);
      tall.node().setRotation(fromEuler(0, 30, 0));
      s.steps(2);
      EXPECT_NEAR(toEuler(tall.node().rotation()).y, 30, 0.5f);
    } else {
      // A box 1 wide and 4 high passes its balance point at atan(1/4), about 14 degrees, so a tilt
      // over 30 means it has gone over and not merely rocked.
      EXPECT_GT(tilt, 30) << "the unlocked box topples";
    }
  }
}
