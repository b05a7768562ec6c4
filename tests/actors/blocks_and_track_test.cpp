// Blocks and track pieces on the real engine, headless: mass from scale,
// the settling hold, the catch volume, the blast push, the moving box and
// the pieces' colours.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "actors/block.h"
#include "actors/falling_block_trigger.h"
#include "actors/moving_box_collider.h"
#include "actors/track_pieces.h"
#include "content/collision_layers.h"
#include "content/player_gun.h"
#include "content/templates.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "play/controller.h"
#include "state/app_state.h"
#include "support/headless.h"

namespace {

struct TrackScene : ::testing::Test {
  eg::test::Headless h;
  eg::PhysicsSystem physics{h.world};

  void SetUp() override {
    AppState::resetForNewProcess();
    content::applyCollisionLayers();
  }
  void TearDown() override { AppState::resetForNewProcess(); }

  eg::Node& floor(float width, float length) {
    eg::Node& f = content::floorPiece(h.world);
    f.setLocalScale({width, 1, length});
    return f;
  }
  // A block placed like the assembly places one: pose, scale, then its hold.
  eg::Node& placeBlock(eg::Node& b, eg::Vec3 at, float scale = 1, float yaw = 0) {
    b.setPositionAndRotation(at, eg::fromEuler(0, yaw, 0));
    b.setLocalScale(scale);
    b.get<Block>()->startRoutine(b.get<Block>()->maintainInitialValues(scale, b.rotation()));
    return b;
  }
  eg::RigidBody& bodyOf(eg::Node& n) { return *n.get<eg::RigidBody>(); }
  void seconds(float s) { h.frames(static_cast<int>(std::lround(s * 60))); }
};

}  // namespace

TEST_F(TrackScene, BlockMassFollowsItsScale) {
  eg::Node& cube = content::cubeShape(h.world);
  cube.get<Block>()->baseMass = 1.5f;
  cube.setLocalScale(2);
  h.world.startPending();
  EXPECT_FLOAT_EQ(bodyOf(cube).mass(), 3.0f);
}

TEST_F(TrackScene, TheHoldPutsAKnockedBlockBackAndSleepsItAfterwards) {
  floor(7, 20);
  eg::Node& cube = placeBlock(content::cubeShape(h.world), {0, 0.52f, 0}, 1, 30);
  const eg::Quat placed = cube.rotation();
  seconds(0.55f);  // between two of the hold's 0.1 s steps
  // A hit during the hold: shoved sideways and spun.
  bodyOf(cube).setVelocity({6, 0, 3});
  bodyOf(cube).setAngularVelocity({0, 0, 9});
  h.frames(2);
  EXPECT_GT(std::abs(cube.position().x), 0.05f);
  seconds(0.15f);  // the next of the hold's 0.1 s steps has passed
  EXPECT_NEAR(cube.position().x, 0, 0.06f);
  EXPECT_NEAR(cube.position().z, 0, 0.06f);
  EXPECT_GT(std::abs(glm::dot(cube.rotation(), placed)), 0.999f);

  seconds(4.6f);  // past the whole hold: at rest, still on the floor
  EXPECT_TRUE(bodyOf(cube).isSleeping());
  EXPECT_NEAR(cube.position().y, 0.5f, 0.05f);
}

// A stack at rest sleeps early in the hold, and the hold's later
// corrections leave it asleep: a write would wake the whole stack.
TEST_F(TrackScene, TheHoldLetsAStackAtRestSleepEarlyAndLeavesItAsleep) {
  floor(7, 20);
  std::vector<eg::Node*> stack;
  for (int level = 0; level < 3; ++level)
    stack.push_back(&placeBlock(content::cubeShape(h.world), {0, 0.52f + 1.02f * level, 0}));
  seconds(0.45f);  // short of the time to sleep for a body left alone
  for (eg::Node* cube : stack) EXPECT_TRUE(bodyOf(*cube).isSleeping()) << cube->name();
  for (int frame = 0; frame < 100; ++frame) {  // the rest of the twenty corrections
    h.frames(1);
    for (eg::Node* cube : stack) ASSERT_TRUE(bodyOf(*cube).isSleeping()) << "woken on frame " << frame;
  }
  for (int level = 0; level < 3; ++level) EXPECT_NEAR(stack[level]->position().y, 0.5f + level, 0.03f);
}

// A stack that has settled and gone to sleep still goes over when shot:
// sleep, solver and continuous-collision settings must leave shots their bite.
TEST_F(TrackScene, ShotsToppleASettledStack) {
  floor(7, 40);
  std::vector<eg::Node*> stack;
  for (int level = 0; level < 3; ++level)
    stack.push_back(&placeBlock(content::cubeShape(h.world), {0, 0.52f + 1.02f * level, 0}));
  seconds(5);  // through the hold and asleep
  for (eg::Node* cube : stack) ASSERT_TRUE(bodyOf(*cube).isSleeping());
  const eg::Vec3 top = stack.back()->position();
  for (int shot = 0; shot < 4; ++shot) {
    eg::Node& bullet = content::player_gun::bullet(h.world);
    bullet.setPosition({0, top.y, -8});
    bodyOf(bullet).setVelocity({0, 0, 50});
    seconds(0.25f);
  }
  seconds(2);
  EXPECT_GT(glm::length(stack.back()->position() - top), 0.8f) << "the top block was knocked off";
}

TEST_F(TrackScene, ABlockDestroyedDuringItsHoldEndsTheHold) {
  floor(7, 20);
  eg::Node& cube = placeBlock(content::cubeShape(h.world), {0, 0.52f, 0});
  seconds(0.3f);
  const auto running = h.world.routines().runningCount();
  cube.destroy();
  seconds(3);
  EXPECT_LT(h.world.routines().runningCount(), running);
}

TEST_F(TrackScene, ACaughtBlockCountsOnceEvenWithChildColliders) {
  content::catchVolume(h.world, {-20, -20, -20}, {20, -10, 20});
  eg::Node& ring = content::torusShape(h.world);  // its colliders are on child nodes
  ring.setPosition({0, -5, 0});
  eg::Node& loose = h.world.createNode("Loose");  // a collider whose parent is no block
  loose.add<eg::RigidBody>();
  eg::Node& part = h.world.createNode("Part", &loose);
  part.add<eg::BoxCollider>();
  loose.setPosition({3, -5, 0});
  seconds(2);
  EXPECT_EQ(FallingBlockTrigger::catchCount, 1);
  EXPECT_FALSE(ring.activeSelf());
  EXPECT_TRUE(loose.activeSelf());
}

TEST_F(TrackScene, ABlastThrowsBlocksAwayHarderWhenNearer) {
  floor(30, 30);
  eg::Node& near = content::cubeShape(h.world);
  near.setPosition({2, 0.5f, 0});
  eg::Node& far = content::cubeShape(h.world);
  far.setPosition({-5, 0.5f, 0});
  eg::Node& onTop = content::cubeShape(h.world);  // at the blast's own centre
  onTop.setPosition({0, 0.5f, 6});
  h.frames(1);
  for (eg::Vec3 at : {eg::Vec3{0, 0.5f, 0}, eg::Vec3{0, 0.5f, 6}}) {
    eg::Node& blast = h.world.createNode("Blast");
    blast.setLayer(content::layer::blast);
    blast.setPosition(at);
    auto& sphere = blast.add<eg::SphereCollider>();
    sphere.setRadius(6);
    sphere.setTrigger(true);
  }
  h.frames(1);
  const eg::Vec3 vNear = bodyOf(near).velocity(), vFar = bodyOf(far).velocity();
  EXPECT_GT(vNear.x, 0.5f);
  EXPECT_LT(vFar.x, -0.1f);
  EXPECT_GT(vNear.x, -vFar.x * 2);  // 1 / distance: 2 units against 5
  EXPECT_GT(vNear.y, 0.5f);
  const eg::Vec3 vTop = bodyOf(onTop).velocity();
  EXPECT_TRUE(std::isfinite(vTop.y));
  EXPECT_GT(vTop.y, 1.0f);
}

TEST_F(TrackScene, AMovingBoxPushesForItsStepsThenGoes) {
  eg::Node& gunNode = h.world.createNode("Gun");
  auto& controller = h.world.createNode("Controller").add<ShooterPlaySceneController>();
  controller.setEnabled(false);  // only its gun reference is needed here
  controller.gun = &gunNode;
  gunNode.setPosition({0, 0, -500});

  eg::Node& box = content::movingBoxColliderPiece(h.world);
  box.setEulerAngles({0, 90, 0});
  auto& pusher = *box.get<MovingBoxCollider>();
  pusher.framesToPushBeforeStopping = 10;
  pusher.speed = 6;
  h.frames(3);
  EXPECT_FALSE(pusher.moving);  // the gun is far away

  gunNode.setPosition({0, 0, -100});
  h.engine.frame(1.0f / 120);  // one step: it notices the gun
  EXPECT_TRUE(pusher.moving);
  EXPECT_EQ(pusher.movingFrameCount, 0);
  for (int step = 1; step <= 10; ++step) h.engine.frame(1.0f / 120);
  EXPECT_TRUE(box.activeSelf());
  EXPECT_GT(box.position().x, 0.3f);  // pushing along its own forward axis, +X
  h.engine.frame(1.0f / 120);         // the 11th pushing step
  EXPECT_EQ(pusher.movingFrameCount, 11);
  EXPECT_FALSE(box.activeSelf());
}

TEST_F(TrackScene, WallsSwayOnlyAboveATenthOfASecondsPhase) {
  for (float speed : {0.1f, 0.2f}) {
    eg::Node& wall = content::wallPiece(h.world);
    wall.setPosition({0, 0, 10});
    auto& w = *wall.get<Wall>();
    w.oscillationAmountX = 2;
    w.oscillationSpeed = speed;
    seconds(1);
    if (speed <= 0.1f) EXPECT_FLOAT_EQ(wall.position().x, 0);
    else EXPECT_GT(wall.position().x, 0.1f);
  }
}

TEST_F(TrackScene, PiecesColourTheirMeshes) {
  eg::Node& f = floor(7, 10);
  f.get<Floor>()->baseColor = eg::Color::red();
  eg::Node& end = content::endPiecePiece(h.world);
  eg::Node& cube = content::cubeShape(h.world);
  cube.get<Block>()->baseColor = {0.5f, 0.5f, 0.5f, 1};
  h.world.startPending();
  EXPECT_EQ(f.get<Floor>()->mesh->mesh()->colors().front(), eg::Color::red());
  const EndPiece& e = *end.get<EndPiece>();
  EXPECT_EQ(e.bgMesh->mesh()->colors().front(), eg::Color::white());
  ASSERT_FALSE(e.squares.empty());
  EXPECT_EQ(e.squares.front()->mesh()->colors().back(), eg::Color::black());
  for (const eg::Color& c : cube.get<Block>()->mesh->mesh()->colors()) {
    EXPECT_NEAR(c.r, 0.5f, 0.0201f);
    EXPECT_NEAR(c.b, 0.5f, 0.0201f);
    EXPECT_EQ(c.a, 1.0f);
  }
  // Two cubes share one mesh until each colours its own.
  eg::Node& other = content::cubeShape(h.world);
  EXPECT_NE(other.get<Block>()->mesh->mesh(), cube.get<Block>()->mesh->mesh());
}
