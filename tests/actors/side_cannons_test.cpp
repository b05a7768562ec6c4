// The side-cannon pickup from its real template on the real play scene, hit
// by real player bullets, and the cannon set's sequence onto the real gun:
// the rings and their chimes, the 0.1 s gate, the burst, the slow motion,
// the 7 s boost in real time, and two overlapping sequences.
#include <gtest/gtest.h>

#include "actors/side_cannons.h"
#include "content/collision_layers.h"
#include "content/player_gun.h"
#include "content/sounds.h"
#include "content/templates.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "fx/sound_manager.h"
#include "play/play_scene_fixture.h"

using eg::test::PlayScene;

namespace {

// A pickup standing in the air well away from the level's track.
struct Pickup {
  Pickup() {
    s.frames(1);
    eg::Node& n = content::sideCannonsPowerupTarget(s.h.world);
    n.setPosition(kAt);
    pickup = n.get<SideCannonsPowerup>();
    // The boost drives the gun: on open ground, so it meets nothing.
    PlayScene::gun().node().setPosition({-200, 0, -200});
    s.frames(2);
  }
  static eg::Vec3 aim() { return kAt + eg::Vec3{0, 0.7f, -1.6f}; }
  eg::Node& shoot() { return s.shootFrom(aim()); }
  eg::Node& shootAndWait() { return s.shootAndWait(aim()); }
  void burst() { s.hitFourTimes(aim()); }
  eg::Color ringColor(int i) const { return pickup->ringMeshes[static_cast<std::size_t>(i)]->mesh()->colors().front(); }

  static constexpr eg::Vec3 kAt{60, 3, 60};
  PlayScene s;
  SideCannonsPowerup* pickup = nullptr;
};

}  // namespace

TEST(SideCannonsPowerup, SpinsFiftyDegreesPerSecondOfGameTime) {
  Pickup t;
  const float before = t.pickup->node().eulerAngles().y;
  t.s.frames(30);  // 0.5 s real = 1 s of game time at scale 2
  const float turned = std::fmod(t.pickup->node().eulerAngles().y - before + 360, 360.0f);
  EXPECT_NEAR(turned, 50 * eg::Time::timeScale() * 0.5f, 1);
}

TEST(SideCannonsPowerup, EachOfThreeHitsTurnsARingGreenWithARisingChime) {
  Pickup t;
  SoundManager& sounds = *content::createSoundManager(t.s.h.world).get<SoundManager>();
  t.s.frames(1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(t.ringColor(i), eg::Color::white());
  const float volume[] = {0.2f, 0.275f, 0.35f}, pitch[] = {0.93f, 1.0f, 1.07f};
  for (int hit = 0; hit < 3; ++hit) {
    EXPECT_FALSE(t.shootAndWait().activeSelf());
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(t.ringColor(i), i <= hit ? SideCannonsPowerup::kRingGreen : eg::Color::white()) << hit;
    EXPECT_FLOAT_EQ(sounds.audioSource3->volume, volume[hit]);
    EXPECT_FLOAT_EQ(sounds.audioSource3->pitch, pitch[hit]);
    t.s.frames(7);
  }
  EXPECT_EQ(t.s.haptics.count(eg::HapticKind::success), 0);
  EXPECT_TRUE(t.pickup->canBeHitByBullet);
}

TEST(SideCannonsPowerup, FourBulletsInsideTheGateCountAsOne) {
  Pickup t;
  eg::Node& first = t.shoot();
  t.s.frames(1);
  std::vector<eg::Node*> others;
  for (int i = 0; i < 3; ++i) others.push_back(&t.shoot());
  t.s.frames(4);  // all arrive within 0.1 s of the first
  EXPECT_FALSE(first.activeSelf());
  for (eg::Node* b : others) EXPECT_TRUE(b->activeSelf()) << "bounced off, still flying";
  EXPECT_EQ(t.pickup->hitCount, 1);
}

TEST(SideCannonsPowerup, TheFourthHitBurstsItAndTheCannonsFlyToTheGunForASevenSecondBoost) {
  Pickup t;
  auto& c = PlayScene::controller();
  Gun& gun = PlayScene::gun();
  gun.forwardSpeed = 0.37f;  // whatever it was, the boost ends at the normal speed
  t.burst();
  // Hit four came 7 frames ago: its pickup is spent, the cannons on their way.
  EXPECT_EQ(t.pickup->hitCount, 4);
  EXPECT_FALSE(t.pickup->canBeHitByBullet);
  EXPECT_EQ(t.s.haptics.count(eg::HapticKind::success), 1);
  EXPECT_FALSE(t.pickup->boxCollider->enabled());
  EXPECT_FALSE(t.pickup->bodyMesh->node().activeSelf());
  for (eg::MeshRenderer* ring : t.pickup->ringMeshes) EXPECT_FALSE(ring->node().activeSelf());
  EXPECT_TRUE(t.pickup->explosionEffect->isPlaying());
  EXPECT_TRUE(c.sideCannonLetterHolder->activeSelf()) << "the banner";
  eg::Node& set = *t.pickup->sideCannons;
  EXPECT_TRUE(set.activeSelf());
  EXPECT_EQ(set.parent(), c.cameraSideCannonPowerupHolder);
  EXPECT_FLOAT_EQ(eg::Time::timeScale(), SideCannons::kSlowMotionTimeScale);
  EXPECT_TRUE(t.pickup->sideCannonsScript->sparks->isPlaying());

  // 90 frames in all from the burst: 60 to the camera, 30 onto the gun.
  t.s.frames(90 - 8);
  EXPECT_FLOAT_EQ(eg::Time::timeScale(), SideCannons::kSlowMotionTimeScale);
  EXPECT_FALSE(c.sideCannonsEnabled);
  t.s.frames(1);
  EXPECT_EQ(set.parent(), c.playerGunSideCannonPowerupHolder);
  EXPECT_EQ(set.localPosition(), eg::Vec3{0});
  EXPECT_EQ(set.localScale(), eg::Vec3{1});
  EXPECT_TRUE(c.sideCannonsEnabled);
  EXPECT_FLOAT_EQ(eg::Time::timeScale(), SideCannons::kPlayTimeScale);
  EXPECT_FLOAT_EQ(gun.forwardSpeed, Gun::normalForwardSpeed * 2.5f);
  EXPECT_TRUE(gun.speedTrail->isPlaying());
  EXPECT_FALSE(t.pickup->sideCannonsScript->sparks->isPlaying());
  t.s.frames(120 - 90);
  EXPECT_FALSE(t.pickup->node().activeSelf()) << "put away 2 s of real time after the burst";

  // Seven seconds of real time whatever the time scale does meanwhile.
  eg::Time::setTimeScale(1);
  t.s.frames(419 - 30);
  EXPECT_TRUE(c.sideCannonsEnabled);
  t.s.frames(2);
  EXPECT_FALSE(c.sideCannonsEnabled);
  EXPECT_FLOAT_EQ(gun.forwardSpeed, Gun::normalForwardSpeed);
  EXPECT_FALSE(gun.speedTrail->isPlaying());
  EXPECT_TRUE(set.activeSelf());
  t.s.frames(10);
  EXPECT_FALSE(set.activeSelf());
}

TEST(SideCannons, TheFirstOfTwoOverlappingSequencesToFinishEndsTheBoost) {
  Pickup t;
  auto& c = PlayScene::controller();
  t.burst();
  t.s.frames(200);  // the first boost is on
  ASSERT_TRUE(c.sideCannonsEnabled);
  eg::Node& second = *c.tripleShotSideCannons;
  second.setActive(true);
  second.get<SideCannons>()->runPowerupSequence();
  EXPECT_FLOAT_EQ(eg::Time::timeScale(), SideCannons::kSlowMotionTimeScale) << "slowed during the other's boost";
  EXPECT_TRUE(c.sideCannonsEnabled);
  t.s.frames(90);
  EXPECT_FLOAT_EQ(eg::Time::timeScale(), SideCannons::kPlayTimeScale);
  // The first boost ends 7 s after it began, the second's cannons still on the gun.
  int frames = 0;
  while (c.sideCannonsEnabled && frames < 600) {
    t.s.frames(1);
    ++frames;
  }
  EXPECT_NEAR(frames, 7 * 60 - 200 - 90 + 83, 3);
  EXPECT_FLOAT_EQ(PlayScene::gun().forwardSpeed, Gun::normalForwardSpeed);
  EXPECT_TRUE(second.activeSelf());
  EXPECT_EQ(second.parent(), c.playerGunSideCannonPowerupHolder);
  // The second's own end writes the same again.
  t.s.frames(300);
  EXPECT_FALSE(c.sideCannonsEnabled);
  EXPECT_FALSE(second.activeSelf());
}

// A boost that ends after the finish must not set the stopped gun rolling again.
TEST(SideCannons, ABoostEndingAfterTheFinishLeavesTheGunStopped) {
  Pickup t;
  Gun& gun = PlayScene::gun();
  t.burst();
  t.s.frames(200);
  ASSERT_TRUE(PlayScene::controller().sideCannonsEnabled);
  gun.reachedTheFinish = true;  // as the finish volume sets it
  t.s.frames(7 * 60);
  ASSERT_FALSE(PlayScene::controller().sideCannonsEnabled) << "the boost is over";
  EXPECT_LT(gun.forwardSpeed, 0.001f) << "still coasting to a stop";
  const eg::Vec3 at = gun.node().position();
  t.s.frames(60);
  EXPECT_LT(glm::length(gun.node().position() - at), 0.01f);
}

// Bullets sent in one second of real time with the finger held.
static int bulletsFiredInASecond(PlayScene& s) {
  auto& c = PlayScene::controller();
  const int before = c.shotIndex;
  s.frames(60);
  return (c.shotIndex - before + ShooterPlaySceneController::shotPoolSize) % ShooterPlaySceneController::shotPoolSize;
}

TEST(SideCannons, WhileOnTheGunFiresFromThreeBarrelsTwiceAsOftenAndFaster) {
  PlayScene s;
  s.frames(2);
  auto& c = PlayScene::controller();
  s.tap(*c.playButton);
  for (int i = 0; i < 400 && !c.tripleShotPowerupButton->activeSelf(); ++i) s.frames(1);
  ASSERT_TRUE(c.tripleShotPowerupButton->activeSelf());
  PlayScene::gun().node().setPosition({-200, 0, -200});  // open ground: the boost drives into nothing
  s.press(eg::Screen::width() / 2.0f);
  s.frames(1);
  EXPECT_EQ(bulletsFiredInASecond(s), 4);

  s.release();
  s.tap(*c.tripleShotPowerupButton);
  for (int i = 0; i < 120 && !c.sideCannonsEnabled; ++i) s.frames(1);
  ASSERT_TRUE(c.sideCannonsEnabled);
  s.press(eg::Screen::width() / 2.0f);
  s.frames(1);
  EXPECT_EQ(bulletsFiredInASecond(s), 3 * 8);
  const int last =
      (c.shotIndex + ShooterPlaySceneController::shotPoolSize - 1) % ShooterPlaySceneController::shotPoolSize;
  EXPECT_NEAR(glm::length(c.bulletRigidBodies[static_cast<std::size_t>(last)]->velocity()),
              c.bulletStartingSpeed * 1.5f, c.bulletStartingSpeed * 0.1f);
}

TEST(SideCannons, GoWithTheGunsModelWhenTheGunDies) {
  Pickup t;
  t.burst();
  t.s.frames(90);
  eg::Node& set = *t.pickup->sideCannons;
  ASSERT_EQ(set.parent(), PlayScene::controller().playerGunSideCannonPowerupHolder);
  eg::Node& block = t.s.h.world.createNode("Block");
  block.setLayer(0);
  auto& box = block.add<eg::BoxCollider>();
  PlayScene::gun().onTriggerBegin(box);
  ASSERT_TRUE(PlayScene::gun().died);
  EXPECT_FALSE(set.activeInHierarchy());
}
