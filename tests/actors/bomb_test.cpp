// The bomb from its real template on the real play scene, hit by real player
// bullets: four hits with the 0.1 s gate, the red disks, the explosion, and
// the blast throwing real blocks away with the power from its level record.
#include <gtest/gtest.h>

#include "actors/block.h"
#include "actors/bomb.h"
#include "content/collision_layers.h"
#include "content/player_gun.h"
#include "content/templates.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "level/level_item_factory.h"
#include "play/play_scene_fixture.h"

using eg::test::PlayScene;

namespace {

constexpr eg::Color kRed{1, 0, 0, 1};
constexpr eg::Color kGreen{0, 1, 0, 1};

// A bomb on a floor of its own, well away from the level's track.
struct BombOnFloor {
  explicit BombOnFloor(float recordPower = 0) {
    s.frames(1);
    eg::Node& floor = s.h.world.createNode("TestFloor");
    floor.setLayer(content::layer::track);
    floor.setPosition(kAt - eg::Vec3{0, 0.5f, 0});
    floor.add<eg::BoxCollider>().setSize({40, 1, 40});
    LevelItemRecord r;
    r.type = LevelItemType::bomb;
    r.floatParam1 = recordPower;
    eg::Node& n = *createLevelItem(s.h.world, content::levelTemplates(), r, nullptr);
    n.setPosition(kAt);
    bomb = n.get<Bomb>();
    s.frames(10);
  }

  eg::Node& block(eg::Vec3 offset) {
    eg::Node& b = content::cubeShape(s.h.world);
    b.setPosition(kAt + offset);
    return b;
  }
  // A real bullet fired at the bomb's middle from just in front of it.
  eg::Vec3 aim() const { return bomb->node().position() + eg::Vec3{0, 0.5f, -1.4f}; }
  eg::Node& shoot() { return s.shootFrom(aim()); }
  eg::Node& shootAndWait() { return s.shootAndWait(aim()); }
  void explode() { s.hitFourTimes(aim()); }
  eg::Color diskColor(int i) const { return bomb->diskMeshes[static_cast<std::size_t>(i)]->mesh()->colors().front(); }

  static constexpr eg::Vec3 kAt{60, 0, 60};
  PlayScene s;
  Bomb* bomb = nullptr;
};

float horizontalSpeed(const eg::Node& n) {
  const eg::Vec3 v = n.get<eg::RigidBody>()->velocity();
  return glm::length(eg::Vec3{v.x, 0, v.z});
}

}  // namespace

TEST(Bomb, SetsUpBlackWithGreenDisksAndAMassByItsScale) {
  BombOnFloor t;
  EXPECT_EQ(t.bomb->baseMesh->mesh()->colors().front(), (eg::Color{0, 0, 0, 1}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(t.diskColor(i), kGreen);
  EXPECT_FLOAT_EQ(t.bomb->body->mass(), t.bomb->baseMass);

  eg::Node& big = content::bombTarget(t.s.h.world);
  big.setLocalScale(2);
  big.setPosition(BombOnFloor::kAt + eg::Vec3{10, 0, 0});
  t.s.frames(1);
  EXPECT_FLOAT_EQ(big.get<eg::RigidBody>()->mass(), 2 * big.get<Bomb>()->baseMass);
}

TEST(Bomb, ThreeHitsTurnTheDisksRedAndTheFourthSetsItOffOnce) {
  BombOnFloor t;
  for (int hit = 1; hit <= 3; ++hit) {
    EXPECT_FALSE(t.shootAndWait().activeSelf()) << "the hit takes the bullet";
    EXPECT_EQ(t.bomb->hitCount, hit);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(t.diskColor(i), i < hit ? kRed : kGreen) << hit;
    t.s.frames(7);
  }
  EXPECT_EQ(t.s.haptics.count(eg::HapticKind::heavyImpact), 0);
  t.shootAndWait();
  EXPECT_EQ(t.bomb->hitCount, 4);
  EXPECT_FLOAT_EQ(AppState::currentBombBlastPower, Bomb::kDefaultBlastPower);
  EXPECT_EQ(t.s.haptics.count(eg::HapticKind::heavyImpact), 1);
  EXPECT_FALSE(t.bomb->baseMesh->node().activeSelf());
  for (eg::MeshRenderer* disk : t.bomb->diskMeshes) EXPECT_FALSE(disk->node().activeSelf());
  EXPECT_FALSE(t.bomb->colliders->activeSelf());
  EXPECT_TRUE(t.bomb->explosionEffect->isPlaying());
  EXPECT_TRUE(t.bomb->blastRadius->activeSelf());
  t.s.frames(7);  // 0.1 s of real time
  EXPECT_FALSE(t.bomb->blastRadius->activeSelf());

  // Nothing solid is left: later bullets fly through and change nothing.
  EXPECT_TRUE(t.shootAndWait().activeSelf());
  t.s.frames(20);
  EXPECT_EQ(t.s.haptics.count(eg::HapticKind::heavyImpact), 1);
  EXPECT_FALSE(t.bomb->blastRadius->activeSelf());
}

TEST(Bomb, ASecondBulletInsideTheGateBouncesOffAndStaysActive) {
  BombOnFloor t;
  eg::Node& first = t.shoot();
  t.s.frames(2);
  eg::Node& second = t.shootAndWait();  // within 0.1 s of the first
  EXPECT_FALSE(first.activeSelf());
  EXPECT_TRUE(second.activeSelf());
  EXPECT_EQ(t.bomb->hitCount, 1);
  second.setActive(false);  // a bounced bullet falling back on the bomb would count later
  t.s.frames(7);
  EXPECT_FALSE(t.shootAndWait().activeSelf());
  EXPECT_EQ(t.bomb->hitCount, 2);
}

TEST(Bomb, TheBlastThrowsNearbyBlocksAwayAndLeavesFarOnesStanding) {
  BombOnFloor t;
  eg::Node& near = t.block({3, 0.5f, 0});
  eg::Node& behind = t.block({-2, 0.5f, 2});
  eg::Node& far = t.block({15, 0.5f, 0});
  t.s.frames(30);
  const eg::Vec3 farBefore = far.position();
  t.explode();
  t.s.frames(30);
  EXPECT_GT(near.position().x, BombOnFloor::kAt.x + 5) << "thrown outwards, away from the bomb";
  EXPECT_LT(behind.position().x, BombOnFloor::kAt.x - 3);
  EXPECT_GT(behind.position().z, BombOnFloor::kAt.z + 3);
  EXPECT_LT(glm::length(far.position() - farBefore), 0.05f);
}

// Record powers at or below 1000 leave the default; above, they scale the push.
TEST(Bomb, TheLevelRecordSetsTheBlastPowerAndThePushScalesWithIt) {
  const struct { float record, power; } cases[] = {{0, 5000}, {1000, 5000}, {1000.5f, 1000.5f}, {20000, 20000}};
  for (const auto& c : cases) {
    BombOnFloor t(c.record);
    EXPECT_FLOAT_EQ(t.bomb->blastPower, c.power) << c.record;
  }

  auto pushAt = [](float record) {
    BombOnFloor t(record);
    eg::Node& b = t.block({3, 0.5f, 0});
    t.s.frames(30);
    for (int i = 0; i < 3; ++i) {
      t.shootAndWait();
      t.s.frames(7);
    }
    t.shootAndWait();  // the fourth: the blast reaches the block in this step
    t.s.frames(1);
    return horizontalSpeed(b);
  };
  const float normal = pushAt(0), strong = pushAt(20000);
  ASSERT_GT(normal, 1);
  EXPECT_NEAR(strong / normal, 4, 0.4f);
}

// The scene content must give a bomb its parts; one without them stops at
// set-up with the check that failed, not with a crash somewhere later.
TEST(BombDeathTest, ABombWithoutItsPartsStopsAtSetUp) {
#if defined(EG_ASSERTS)
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        eg::test::Headless h;
        h.world.createNode("Bare bomb").add<Bomb>();
        h.frames(1);
      },
      "Assertion failed: body && baseMesh");
#else
  GTEST_SKIP() << "EG_ASSERT is off in this build";
#endif
}
