// The enemy gun from its real template and level record on the real play
// scene, headless: its firing cadence and range, the recoil, the hits with
// their red stripes, the destruction and its debris, the record's fields,
// and an enemy bullet taking the player's gun.
#include <gtest/gtest.h>

#include "actors/enemy_bullet.h"
#include "actors/enemy_gun.h"
#include "content/sounds.h"
#include "content/templates.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "fx/sound_manager.h"
#include "level/level_item_factory.h"
#include "play/play_scene_fixture.h"

using eg::test::Launch;
using eg::test::PlayScene;
using GS = AppState::GameState;

namespace {

constexpr eg::Color kBlack{0, 0, 0, 1};
constexpr eg::Color kRed{1, 0, 0, 1};

LevelItemRecord gunRecord(float bulletSpeed, int interval, float headingY = 0) {
  LevelItemRecord r;
  r.type = LevelItemType::enemyGun;
  r.floatParam1 = bulletSpeed;
  r.intParam1 = interval;
  r.rotation = {0, headingY, 0};
  return r;
}

EnemyGun& createGun(PlayScene& s, const LevelItemRecord& r, eg::Vec3 at) {
  eg::Node& n = *createLevelItem(s.h.world, content::levelTemplates(), r, nullptr);
  n.setPositionAndRotation(at, eg::fromEuler(r.rotation.x, r.rotation.y, r.rotation.z));
  return *n.get<EnemyGun>();
}

// An enemy gun on the title screen (the player's gun stands still), with the
// player's gun parked at a clean spot `distance` behind it. The enemy gun
// points away from the player's gun, so its shots never reach it.
struct GunAhead {
  explicit GunAhead(float distance, int interval = 110) {
    s.frames(1);
    PlayScene::gun().node().setPosition(kPlayer);
    gun = &createGun(s, gunRecord(18, interval), kPlayer + eg::Vec3{0, 0, distance});
  }
  int shots() const { return PlayScene::controller().enemyShotIndex; }

  static constexpr eg::Vec3 kPlayer{-200, 0, -200};
  PlayScene s;
  EnemyGun* gun = nullptr;
};

// An enemy gun well away from the level, hit from behind by real player bullets.
struct GunUnderFire {
  GunUnderFire() {
    s.frames(1);
    sounds = content::createSoundManager(s.h.world).get<SoundManager>();
    PlayScene::gun().node().setPosition({-300, 0, -300});  // out of its range
    gun = &createGun(s, gunRecord(18, 110), kAt);
    s.frames(2);
  }
  static eg::Vec3 aim() { return kAt + eg::Vec3{0, 0.5f, -1.6f}; }
  eg::Color stripe(int i) const { return gun->stripeMeshes[static_cast<std::size_t>(i)]->mesh()->colors().front(); }
  int soundsPlaying() const { return sounds->audioSource1->playingCount(); }
  void hitThreeTimes() {
    for (int i = 0; i < 3; ++i) {
      s.shootAndWait(aim());
      s.frames(2);
    }
  }
  std::vector<eg::Node*> debris() const {
    std::vector<eg::Node*> all = gun->cubeDebris;
    all.insert(all.end(), gun->barrelDebris.begin(), gun->barrelDebris.end());
    return all;
  }

  static constexpr eg::Vec3 kAt{60, 0, 60};
  PlayScene s;
  eg::AudioSystem audio{s.h.world, eg::AudioSystem::Device::none};  // real mixing, no device
  SoundManager* sounds = nullptr;
  EnemyGun* gun = nullptr;
};

}  // namespace

// ---------------------------------------------------------------- firing
TEST(EnemyGun, FiresAtEveryIntervalPlusOneStepsWhileThePlayerIsInRange) {
  // Two physics steps a frame: the default 100 fires at step 101, 202, ...
  GunAhead t(40, 0);
  EXPECT_EQ(t.gun->framesBetweenShots, EnemyGun::kDefaultFramesBetweenShots);
  t.s.frames(50);
  EXPECT_EQ(t.shots(), 0);
  t.s.frames(1);
  EXPECT_EQ(t.shots(), 1);
  t.s.frames(49);
  EXPECT_EQ(t.shots(), 1);
  t.s.frames(1);
  EXPECT_EQ(t.shots(), 2);

  // An interval of 1 from a record: every second step, one shot a frame.
  GunAhead fast(40, 1);
  fast.s.frames(10);
  EXPECT_EQ(fast.shots(), 10);
}

TEST(EnemyGun, ShootsFromTheMuzzleAlongItsDirectionAtTheBulletSpeed) {
  GunAhead t(40);
  t.gun->node().setRotation(eg::fromEuler(0, 90, 0));  // along +X now
  t.s.frames(56);
  ASSERT_EQ(t.shots(), 1);
  const eg::Node& shot = *PlayScene::controller().enemyBullets[0];
  EXPECT_TRUE(shot.activeSelf());
  const eg::Vec3 v = shot.get<eg::RigidBody>()->velocity();
  EXPECT_NEAR(v.x, 18, 1e-3f);
  EXPECT_NEAR(v.z, 0, 1e-3f);
  // Flying straight out of the muzzle: level with it and on its line.
  const eg::Vec3 muzzle = t.gun->shotSpawn->position();
  EXPECT_NEAR(shot.position().y, muzzle.y, 1e-3f);
  EXPECT_NEAR(shot.position().z, muzzle.z, 1e-3f);
  EXPECT_GT(shot.position().x, muzzle.x);

  // Its look: ball and ring in jittered colours round their own.
  const auto* bullet = shot.get<EnemyBullet>();
  ASSERT_NE(bullet, nullptr);
  for (const auto& [mesh, base] :
       {std::pair{bullet->sphereMesh, bullet->sphereColor}, std::pair{bullet->ringMesh, bullet->ringColor}}) {
    const std::vector<eg::Color>& colors = mesh->mesh()->colors();
    ASSERT_FALSE(colors.empty());
    for (const eg::Color& c : colors) {
      EXPECT_NEAR(c.r, base.r, 0.0201f);
      EXPECT_NEAR(c.g, base.g, 0.0201f);
      EXPECT_NEAR(c.b, base.b, 0.0201f);
    }
    EXPECT_NE(colors.front(), colors.back());
  }
}

TEST(EnemyGun, FiringMomentsPassWithoutAShotAtTheRangeAndBeyond) {
  for (const float distance : {150.0f, 400.0f}) {
    GunAhead t(distance);
    t.s.frames(200);
    EXPECT_EQ(t.shots(), 0) << distance;
    EXPECT_EQ(t.gun->frameCountBeforeNextShot, 400 % 111) << "the count went on resetting";
  }
  GunAhead t(149.9f);
  t.s.frames(56);
  EXPECT_EQ(t.shots(), 1);
}

TEST(EnemyGun, NothingFiresOrRecoilsWhileTheControlsAreOff) {
  GunAhead t(40);
  AppState::controlsEnabled = false;
  t.s.frames(120);
  EXPECT_EQ(t.shots(), 0);
  EXPECT_EQ(t.gun->cube->localPosition(), t.gun->cubeNormalPosition);
  EXPECT_EQ(t.gun->cylinder->localPosition(), t.gun->cylinderNormalPosition);
  AppState::controlsEnabled = true;
  t.s.frames(56);
  EXPECT_EQ(t.shots(), 1);
}

TEST(EnemyGun, RecoilsBackAndEasesHomeOverTenFrames) {
  GunAhead t(40);
  const eg::Vec3 body = t.gun->cube->localPosition(), barrel = t.gun->cylinder->localPosition();
  t.s.frames(55);
  ASSERT_EQ(t.shots(), 0);
  t.s.frames(1);  // the shot
  ASSERT_EQ(t.shots(), 1);
  EXPECT_NEAR(t.gun->cube->localPosition().z, body.z - 0.3f, 1e-5f);
  EXPECT_NEAR(t.gun->cylinder->localPosition().z, barrel.z - 0.6f, 1e-5f);
  t.s.frames(1);
  EXPECT_NEAR(t.gun->cylinder->localPosition().z, barrel.z - 0.42f, 1e-5f);
  t.s.frames(8);
  EXPECT_LT(t.gun->cylinder->localPosition().z, barrel.z);
  t.s.frames(1);
  EXPECT_EQ(t.gun->cube->localPosition(), body);
  EXPECT_EQ(t.gun->cylinder->localPosition(), barrel);
}

// ---------------------------------------------------------------- hits and destruction
TEST(EnemyGun, ThreeHitsTurnTheStripesRedInTheOrderTwoOneThree) {
  GunUnderFire t;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(t.stripe(i), kBlack);
  const int redAfterHit[3][3] = {{0, 1, 0}, {1, 1, 0}, {1, 1, 1}};
  for (int hit = 0; hit < 3; ++hit) {
    const int before = t.soundsPlaying();
    EXPECT_FALSE(t.s.shootAndWait(GunUnderFire::aim()).activeSelf()) << "the hit takes the bullet";
    EXPECT_EQ(t.gun->hitsTaken, hit + 1);
    EXPECT_EQ(t.soundsPlaying(), before + 1) << "the hit sound";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(t.stripe(i), redAfterHit[hit][i] ? kRed : kBlack) << hit << " " << i;
  }
  EXPECT_FALSE(t.gun->died);
  EXPECT_TRUE(t.gun->cube->activeSelf());
}

TEST(EnemyGun, TheFourthHitBlowsItApartAndLaterBulletsChangeNothing) {
  GunUnderFire t;
  t.hitThreeTimes();
  eg::log::Capture log;
  t.s.shootAndWait(GunUnderFire::aim());
  EXPECT_TRUE(t.gun->died);
  EXPECT_EQ(log.count(" --- "), 1) << "the explosion sound";
  EXPECT_EQ(t.s.haptics.count(eg::HapticKind::lightImpact), 1);
  EXPECT_FALSE(t.gun->boxCollider->enabled());
  EXPECT_FALSE(t.gun->cube->activeSelf());
  EXPECT_FALSE(t.gun->cylinder->activeSelf());
  EXPECT_TRUE(t.gun->explosionEffect->isPlaying());
  EXPECT_TRUE(t.gun->node().activeSelf()) << "the gun stays, with nothing to show";
  ASSERT_TRUE(t.gun->debrisHolder->activeSelf());
  EXPECT_EQ(t.gun->debrisHolder->parent(), nullptr);
  t.s.frames(1);  // the throw is a force over the next physics step
  for (eg::Node* piece : t.debris()) EXPECT_GT(piece->get<eg::RigidBody>()->velocity().y, 1) << "thrown up";

  // No collider: a later bullet flies through; one that touches is only taken.
  EXPECT_TRUE(t.s.shootAndWait(GunUnderFire::aim()).activeSelf());
  eg::Node& late = t.s.shootFrom(GunUnderFire::aim());
  eg::Contact touch;
  touch.otherCollider = late.get<eg::SphereCollider>();
  touch.otherBody = late.get<eg::RigidBody>();
  t.gun->onContactBegin(touch);
  EXPECT_FALSE(late.activeSelf());
  EXPECT_EQ(t.gun->hitsTaken, 5);
  EXPECT_EQ(log.count(" --- "), 1);
  EXPECT_EQ(t.s.haptics.count(eg::HapticKind::lightImpact), 1);
}

TEST(EnemyGun, TwoBulletsInTheDestroyingStepDestroyItOnce) {
  // Real bullets side by side: the first contact takes the collider away.
  {
    GunUnderFire t;
    t.hitThreeTimes();
    eg::log::Capture log;
    eg::Node& a = t.s.shootFrom(GunUnderFire::aim());
    t.s.shootFrom(GunUnderFire::aim() + eg::Vec3{0.2f, 0, 0});
    for (int i = 0; i < 4 && a.activeSelf(); ++i) t.s.frames(1);
    t.s.frames(2);
    EXPECT_TRUE(t.gun->died);
    EXPECT_EQ(log.count(" --- "), 1);
    EXPECT_EQ(t.s.haptics.count(eg::HapticKind::lightImpact), 1);
  }
  // Both contacts delivered in one step: the pieces fly exactly as after
  // one (same seed, same draws), so there was one throw.
  auto debrisVelocities = [](int contacts) {
    GunUnderFire t;
    t.hitThreeTimes();
    eg::log::Capture log;
    for (int i = 0; i < contacts; ++i) {
      eg::Node& b = t.s.shootFrom(GunUnderFire::aim());
      eg::Contact touch;
      touch.otherCollider = b.get<eg::SphereCollider>();
      touch.otherBody = b.get<eg::RigidBody>();
      t.gun->onContactBegin(touch);
      EXPECT_FALSE(b.activeSelf());
    }
    EXPECT_EQ(log.count(" --- "), 1);
    t.s.frames(1);
    std::vector<eg::Vec3> v;
    for (eg::Node* piece : t.debris()) v.push_back(piece->get<eg::RigidBody>()->velocity());
    return v;
  };
  EXPECT_EQ(debrisVelocities(2), debrisVelocities(1));
}

TEST(EnemyGun, DebrisShrinksAwayPieceByPieceAndIsHiddenWithItsScaleBack) {
  GunUnderFire t;
  t.hitThreeTimes();
  t.s.shootAndWait(GunUnderFire::aim());
  const std::vector<eg::Node*> pieces = t.debris();
  std::vector<eg::Vec3> scales;
  for (eg::Node* p : pieces) scales.push_back(p->localScale());
  bool sawShrinking = false, sawBodyBeforeBarrel = false;
  for (int f = 0; f < 90; ++f) {
    t.s.frames(1);
    for (std::size_t i = 0; i < pieces.size(); ++i)
      if (pieces[i]->activeSelf() && pieces[i]->localScale().x < scales[i].x * 0.9f) sawShrinking = true;
    // The body's last piece goes before the barrel's first.
    if (!t.gun->cubeDebris.back()->activeSelf() && t.gun->barrelDebris.front()->activeSelf())
      sawBodyBeforeBarrel = true;
  }
  EXPECT_TRUE(sawShrinking);
  EXPECT_TRUE(sawBodyBeforeBarrel);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_FALSE(pieces[i]->activeSelf()) << i;
    EXPECT_EQ(pieces[i]->localScale(), scales[i]) << i;
  }
}

TEST(EnemyGun, SetsUpJitteredColoursAndDebrisInTheBodyAndBarrelColours) {
  GunUnderFire t;
  const std::vector<eg::Color>& body = t.gun->cubeMesh->mesh()->colors();
  ASSERT_FALSE(body.empty());
  for (const eg::Color& c : body) EXPECT_NEAR(c.r, t.gun->cubeColor.r, 0.0201f);
  EXPECT_NE(body.front(), body.back()) << "jittered";
  EXPECT_EQ(t.gun->cubeColorsRed.size(), body.size());
  for (const eg::Color& c : t.gun->cylinderMesh->mesh()->colors()) EXPECT_NEAR(c.g, t.gun->cylinderColor.g, 0.0201f);
  for (eg::Node* piece : t.gun->cubeDebris) EXPECT_EQ(piece->get<eg::MeshRenderer>()->mesh()->colors(), body);
  for (eg::Node* piece : t.gun->barrelDebris)
    EXPECT_EQ(piece->get<eg::MeshRenderer>()->mesh()->colors(),
              std::vector<eg::Color>(body.size(), t.gun->cylinderColor));
}

// ---------------------------------------------------------------- the player's gun
TEST(EnemyGun, AnEnemyBulletDestroysThePlayersGunWithOneDiedEvent) {
  PlayScene s({.state = GS::died});  // a replay: straight into the intro
  s.frames(150);
  ASSERT_EQ(AppState::gameState, GS::playing);
  Gun& player = PlayScene::gun();
  // Straight ahead of the gun, facing it, firing every second step.
  const eg::Vec3 ahead = player.node().position() + player.forwardDirection * 12.0f;
  createGun(s, gunRecord(20, 1, 180), ahead);
  eg::log::Capture log;
  s.analytics.clear();
  ASSERT_GT(s.framesUntilReload(300), 0);
  EXPECT_EQ(log.count("DIED EVENT"), 1);
  int died = 0;
  for (const eg::AnalyticsEvent& e : s.analytics.events()) died += e.name == "Died";
  EXPECT_EQ(died, 1);
}

// ---------------------------------------------------------------- the level record
TEST(EnemyGun, TheLevelRecordSetsSpeedAndIntervalAndBadValuesKeepTheDefaults) {
  const struct {
    float speed;
    int interval;
    float wantSpeed;
    int wantInterval;
    bool logged;
  } cases[] = {
      {18, 110, 18, 110, false}, {22, 1, 22, 1, false}, {0.5f, 90, 0.5f, 90, false}, {18, 0, 18, 100, true},
      {18, -3, 18, 100, true},   {0, 90, 20, 90, true}, {-5, 90, 20, 90, true},      {0, 0, 20, 100, true},
  };
  PlayScene s;
  s.frames(1);
  for (const auto& c : cases) {
    eg::log::Capture log;
    EnemyGun& gun = createGun(s, gunRecord(c.speed, c.interval), {80, 0, 80});
    EXPECT_FLOAT_EQ(gun.bulletSpeed, c.wantSpeed) << c.speed << " " << c.interval;
    EXPECT_EQ(gun.framesBetweenShots, c.wantInterval) << c.speed << " " << c.interval;
    EXPECT_EQ(log.count("Enemy gun record"), c.logged ? 1 : 0) << c.speed << " " << c.interval;
  }
}

TEST(EnemyGun, ALevelsEnemyGunsTakeTheirRecordsValues) {
  PlayScene s({.highestLevelCompleted = 12});  // level 13 holds enemy guns
  s.frames(1);
  int guns = 0;
  for (eg::Node* n : s.h.world.nodes())
    if (const auto* gun = n->get<EnemyGun>()) {
      ++guns;
      EXPECT_TRUE((gun->bulletSpeed == 18 && gun->framesBetweenShots == 110) ||
                  (gun->bulletSpeed == 22 && gun->framesBetweenShots == 90))
          << gun->bulletSpeed << " " << gun->framesBetweenShots;
    }
  EXPECT_GT(guns, 0);
}
