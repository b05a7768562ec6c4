// The boss from its real template and a boss1 record on the real play scene,
// headless: woken by the sensor the gun carries, moving and firing through
// the controller's enemy-bullet pool in real time, hit by real player
// bullets (and, where the exact point matters, by a contact built by hand),
// its guns and core destroyed and the level won by its death.
#include <gtest/gtest.h>

#include <cmath>

#include "actors/boss.h"
#include "actors/boss_gun.h"
#include "content/collision_layers.h"
#include "content/templates.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/contact.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "level/level_item_factory.h"
#include "play/play_scene_fixture.h"

using eg::test::Launch;
using eg::test::PlayScene;
using GS = AppState::GameState;

namespace {

constexpr eg::Color kRecordColor{0.45f, 0.2f, 0.2f, 1};
// A shot leaves a muzzle before the boss's turn that frame, so it is a few
// hundredths from where the muzzle ends the frame (the muzzles stand 2.5 apart).
constexpr float kAtMuzzle = 0.1f;

// A boss made from a boss1 record, standing on the level's own track
// `ahead` units in front of the gun (which waits on the title screen).
struct BossAhead {
  explicit BossAhead(int behaviour = 1, float ahead = 60) {
    s.frames(1);
    LevelItemRecord r;
    r.type = LevelItemType::boss1;
    r.intParam1 = behaviour;
    r.color = {kRecordColor.r, kRecordColor.g, kRecordColor.b};
    eg::Node& n = *createLevelItem(s.h.world, content::levelTemplates(), r, nullptr);
    n.setPositionAndRotation(gunPosition() + eg::Vec3{0, 0, ahead}, eg::fromEuler(0, 180, 0));
    boss = n.get<Boss>();
    s.frames(2);
  }

  static eg::Vec3 gunPosition() { return PlayScene::gun().node().position(); }
  void placeAhead(float ahead) { boss->node().setPosition(gunPosition() + eg::Vec3{0, 0, ahead}); }
  // Enemy bullets launched so far (the pool's round-robin index; fewer than 100 in any test).
  static int shotsFired() { return PlayScene::controller().enemyShotIndex; }
  static eg::Node& lastShot() {
    auto& c = PlayScene::controller();
    return *c.enemyBullets[static_cast<std::size_t>((c.enemyShotIndex + 99) % 100)];
  }
  // Frames until the next enemy bullet leaves (at most `limit`); -1 if none did.
  int framesUntilAShot(int limit) {
    const int before = shotsFired();
    for (int i = 1; i <= limit; ++i) {
      s.frames(1);
      if (shotsFired() != before) return i;
    }
    return -1;
  }

  // A player bullet's contact made by hand, so the point is exactly where a test wants it.
  void hitAt(eg::Vec3 p) {
    eg::Node& bullet = content::player_gun::bullet(s.h.world);
    s.frames(1);
    eg::Contact c;
    c.collider = boss->coreCollider1;
    c.otherCollider = bullet.get<eg::Collider>();
    c.pointCount = 1;
    c.points[0].position = p;
    boss->onContactBegin(c);
  }
  // Real bullets at the chest from just in front, `n` of them, one at a time.
  void shootChest(int n, float dx = 0) {
    for (int i = 0; i < n; ++i) s.shootAndWait(chest(dx));
  }
  eg::Vec3 chest(float dx) const { return boss->node().position() + eg::Vec3{dx, 0.95f, -5}; }
  void destroyGuns() {
    boss->leftGunHp = boss->rightGunHp = 0;
    boss->leftGun->setActive(false);
    boss->rightGun->setActive(false);
  }

  PlayScene s;
  Boss* boss = nullptr;
};

eg::Color colorOf(const eg::MeshRenderer* m) { return m->mesh()->colors().front(); }

void expectColor(eg::Color actual, eg::Color expected, const char* what) {
  EXPECT_NEAR(actual.r, expected.r, 1e-5f) << what;
  EXPECT_NEAR(actual.g, expected.g, 1e-5f) << what;
  EXPECT_NEAR(actual.b, expected.b, 1e-5f) << what;
  EXPECT_NEAR(actual.a, expected.a, 1e-5f) << what;
}

}  // namespace

// ---------------------------------------------------------------- set-up
TEST(Boss, TakesItsColourAndBehaviourFromTheRecordAndItsHitPointsFromTheTemplate) {
  BossAhead t(7);
  EXPECT_EQ(t.boss->behaviorType, 7);
  expectColor(colorOf(t.boss->bodyMesh), kRecordColor, "body");
  expectColor(colorOf(t.boss->coreMesh), t.boss->coreColor, "core");
  expectColor(colorOf(t.boss->feetMeshes.front()), eg::Color::white(), "feet");
  for (const BossGun* g : {t.boss->leftGunScript, t.boss->rightGunScript}) {
    expectColor(colorOf(g->body), {0.25f, 0.25f, 0.25f, 0.5f}, "gun body");
    expectColor(colorOf(g->light1), eg::Color::black(), "light");
  }
  expectColor(colorOf(t.boss->bodyDebris.front()->get<eg::MeshRenderer>()), kRecordColor, "body debris");
  EXPECT_EQ(t.boss->leftGunHp, 20);
  EXPECT_EQ(t.boss->rightGunHp, 20);
  EXPECT_EQ(t.boss->currentCoreHp, 40);
  EXPECT_FALSE(t.boss->activated) << "60 ahead is out of the gun's sight";
}

TEST(Boss, HitPointsOfZeroOrLessBecomeOneWithALogLine) {
  PlayScene s;
  s.frames(1);
  eg::log::Capture log;
  eg::Node& n = content::bossTarget(s.h.world);
  n.setPosition({0, 0, -200});
  Boss& boss = *n.get<Boss>();
  boss.gunHp = 0;
  boss.corehp = -3;
  s.frames(1);
  EXPECT_EQ(boss.leftGunHp, 1);
  EXPECT_EQ(boss.rightGunHp, 1);
  EXPECT_EQ(boss.currentCoreHp, 1);
  EXPECT_EQ(log.count("Boss: "), 2);
}

// ---------------------------------------------------------------- waking
TEST(Boss, WakesOnceWhenTheGunComesWithinSightAndShowsTheBannerOnce) {
  BossAhead t(1, 60);
  eg::Node& banner = *PlayScene::controller().bossFightLetterHolder;
  t.s.frames(5);
  EXPECT_FALSE(t.boss->activated);
  EXPECT_FALSE(banner.activeSelf());

  t.placeAhead(40);
  t.s.frames(1);
  EXPECT_TRUE(t.boss->activated);
  EXPECT_TRUE(banner.activeSelf());
  t.s.frames(90);  // the banner has come and gone
  EXPECT_FALSE(banner.activeSelf());

  // Out of the sensor and back in: a new contact, but no second banner.
  t.placeAhead(70);
  t.s.frames(2);
  t.placeAhead(30);
  t.s.frames(2);
  EXPECT_FALSE(banner.activeSelf());
}

TEST(Boss, TheGunDiesOnTouchingIt) {
  PlayScene s({.state = GS::playing});
  s.frames(1);
  eg::Node& n = content::bossTarget(s.h.world);
  n.setPositionAndRotation(BossAhead::gunPosition() + eg::Vec3{0, 0, 3}, eg::fromEuler(0, 180, 0));
  n.get<Boss>()->behaviorType = 1;
  s.frames(3);
  EXPECT_TRUE(PlayScene::gun().died);
  EXPECT_EQ(AppState::gameState, GS::died);
}

// ---------------------------------------------------------------- movement
TEST(Boss, AdvancesByKOverTheDistanceWithAFloorNearTheGun) {
  struct Case {
    float ahead, distance;
  };
  for (const Case k : {Case{17.5f, 17.5f}, Case{2, Boss::kMinDistanceToPlayer}}) {
    BossAhead t(1, 100);
    t.boss->activated = true;
    t.placeAhead(k.ahead);
    t.s.frames(1);
    const float time = t.boss->timeSinceActivation;
    EXPECT_NEAR(t.boss->distanceToPlayer, k.distance, 0.05f) << k.ahead;
    EXPECT_NEAR(t.boss->body->velocity().z, 175 / k.distance + 2 * std::sin(time), 0.05f) << k.ahead;
    EXPECT_NEAR(t.boss->node().position().x, 3 * std::sin(1.5f * time), 1e-4f);
  }
}

TEST(Boss, TurnsBackToFaceDownTheTrackWhileDormantAndStaysUprightWalking) {
  BossAhead t(3, 100);
  t.boss->node().setRotation(eg::fromEuler(0, 120, 0));
  t.s.frames(60);
  EXPECT_NEAR(eg::toEuler(t.boss->node().rotation()).y, 180, 0.5f);
  t.boss->activated = true;
  t.placeAhead(20);
  t.s.frames(240);
  EXPECT_GT(glm::dot(t.boss->node().up(), eg::kUp), 0.9999f) << "walking never tips it";
  EXPECT_NEAR(eg::toEuler(t.boss->node().rotation()).y, 180, 5.5f) << "behaviour 3 swings 5 degrees";
}

// ---------------------------------------------------------------- fire
TEST(Boss, BehaviourTypesOutsideOneToNineRunTheFirst) {
  // The first tick comes past 2.75 s: behaviour 1 fires one slow shot from
  // the right muzzle where behaviour 2 would start a burst of five.
  for (const int type : {0, 10, -1}) {
    BossAhead t(type, 40);
    ASSERT_TRUE(t.boss->activated);
    EXPECT_GT(t.framesUntilAShot(200), 160) << type;
    EXPECT_NEAR(glm::length(t.lastShot().get<eg::RigidBody>()->velocity()), Boss::kSingleShotSpeed, 1e-3f);
    EXPECT_LT(glm::distance(t.lastShot().position(), t.boss->shotSpawnRight->position()), kAtMuzzle) << type;
    t.s.frames(40);
    EXPECT_EQ(t.shotsFired(), 1) << type;
  }
}

TEST(Boss, FirstTicksFireFromTheMuzzlesInTurnWithTheirFlashes) {
  struct Case {
    int behaviour;
    bool rightGunStands;
    std::vector<int> muzzles;  // 0 left, 1 right, 2 centre
    std::vector<int> flashes;  // 1, 2, 3
  };
  const std::vector<Case> cases{
      {1, true, {1}, {2}},
      {1, false, {2}, {3}},
      {6, true, {1, 2, 0}, {1, 3, 2}},
  };
  for (const Case& k : cases) {
    BossAhead t(k.behaviour, 40);
    if (!k.rightGunStands) t.boss->rightGunHp = 0;
    const eg::Node* muzzles[] = {t.boss->shotSpawnLeft, t.boss->shotSpawnRight, t.boss->shotSpawnCenter};
    const eg::ParticleEffect* flashes[] = {t.boss->shotSpawn1effect, t.boss->shotSpawn2effect,
                                           t.boss->shotSpawn3effect};
    for (std::size_t i = 0; i < k.muzzles.size(); ++i) {
      ASSERT_GT(t.framesUntilAShot(200), 0) << k.behaviour << " tick " << i;
      const eg::Node& muzzle = *muzzles[k.muzzles[i]];
      EXPECT_LT(glm::distance(t.lastShot().position(), muzzle.position()), kAtMuzzle) << k.behaviour << " " << i;
      const eg::Vec3 v = t.lastShot().get<eg::RigidBody>()->velocity();
      EXPECT_NEAR(glm::length(v), Boss::kSingleShotSpeed, 1e-3f);
      EXPECT_GT(glm::dot(glm::normalize(v), muzzle.forward()), 0.999f) << "along the muzzle";
      for (int f = 0; f < 3; ++f)
        EXPECT_EQ(flashes[f]->isPlaying(), f + 1 == k.flashes[i]) << k.behaviour << " tick " << i << " flash " << f + 1;
      EXPECT_LT(glm::distance(flashes[k.flashes[i] - 1]->node().position(), muzzle.position()), kAtMuzzle)
          << "the flash plays at the muzzle that fired";
    }
  }
}

TEST(Boss, ABurstTakesItsGapsInRealTime) {
  BossAhead t(1, 100);
  ASSERT_FLOAT_EQ(eg::Time::timeScale(), 2) << "the play scene's time scale";
  // Five shots 0.13 s apart: the fifth leaves at 0.52 s, the routine ends at 0.65 s.
  t.boss->startRoutine(t.boss->fireMultipleShots(t.boss->shotSpawnLeft, t.boss->shotSpawn1effect, 5, 0.13f, 7));
  EXPECT_EQ(t.shotsFired(), 1) << "the first shot at once";
  t.s.frames(30);  // 0.5 s
  EXPECT_EQ(t.shotsFired(), 4);
  t.s.frames(3);
  EXPECT_EQ(t.shotsFired(), 5);
  t.s.frames(30);
  EXPECT_EQ(t.shotsFired(), 5);
}

TEST(Boss, Behaviour5TicksUpToItsLimitThenStartsTheBarrageOnce) {
  BossAhead t(5, 40);
  ASSERT_TRUE(t.boss->activated);
  t.boss->timeSinceActivation = 59.85f;
  t.boss->timeSinceLastBehaviorTick = 2.74f;
  t.s.frames(1);
  EXPECT_EQ(t.boss->behaviorTickCount, 1) << "a tick at t = 59.87";
  const int before = t.shotsFired();
  t.s.frames(9);  // past t = 60
  EXPECT_EQ(t.boss->behaviorTickCount, 1);
  EXPECT_GE(t.boss->timeSinceLastBehaviorTick, 5.01f);
  // Two shots from the side muzzles every 0.1 s, from one barrage only.
  const int barrageStart = t.shotsFired();
  EXPECT_GT(barrageStart, before);
  t.s.frames(60);
  EXPECT_NEAR(t.shotsFired() - barrageStart, 20, 2);
  EXPECT_NEAR(glm::length(t.lastShot().get<eg::RigidBody>()->velocity()), Boss::kBarrageShotSpeed, 1e-3f);
  EXPECT_EQ(t.boss->behaviorTickCount, 1);
}

TEST(Boss, NothingMovesOrFiresWhileControlsAreOff) {
  BossAhead t(6, 40);
  AppState::controlsEnabled = false;
  const float time = t.boss->timeSinceActivation;
  t.s.frames(120);
  EXPECT_EQ(t.boss->timeSinceActivation, time);
  EXPECT_EQ(t.shotsFired(), 0);
  AppState::controlsEnabled = true;
}

// ---------------------------------------------------------------- damage
TEST(Boss, ABulletHitsTheGunOnItsSideAndAtTheBossesXTheLeft) {
  struct Case {
    float dx;
    bool left;
  };
  for (const Case k : {Case{0, true}, Case{-0.001f, false}, Case{2, true}, Case{-2, false}}) {
    BossAhead t;
    t.hitAt(t.boss->node().position() + eg::Vec3{k.dx, 1, -2});
    EXPECT_EQ(t.boss->leftGunHp, k.left ? 19 : 20) << k.dx;
    EXPECT_EQ(t.boss->rightGunHp, k.left ? 20 : 19) << k.dx;
    EXPECT_EQ(t.boss->currentCoreHp, 40) << "the core is immune while a gun stands";
    const BossGun& hit = k.left ? *t.boss->leftGunScript : *t.boss->rightGunScript;
    expectColor(colorOf(hit.light2), {0.05f, 0, 0, 0.05f}, "lights after the first hit");
    t.s.frames(8);  // 0.1 s of game time
    expectColor(colorOf(hit.light2), eg::Color{0.05f, 0, 0, 0.05f} / 3, "a third of the flash");
  }
}

TEST(Boss, RealBulletsBreakAGunInTwentyHitsAndASideWithoutAGunTakesNothing) {
  BossAhead t;
  const int coins = AppState::CoinCount();
  t.shootChest(19, -1.5f);  // the boss faces the gun: world -x is its right
  t.s.frames(8);            // the last flash has settled to a third
  t.shootChest(1, -1.5f);
  EXPECT_EQ(t.boss->rightGunHp, 0);
  EXPECT_EQ(t.boss->leftGunHp, 20);
  expectColor(colorOf(t.boss->rightGunScript->light1), eg::Color::red(), "lights at the last hit");
  t.s.frames(30);  // three explosions 0.15 s apart
  EXPECT_FALSE(t.boss->rightGun->activeSelf());
  EXPECT_EQ(AppState::CoinCount() - coins, 3);

  eg::Node& b = t.s.shootAndWait(t.chest(-1.5f));
  EXPECT_FALSE(b.activeSelf()) << "the bullet is taken";
  EXPECT_EQ(t.boss->leftGunHp, 20);
  EXPECT_EQ(t.boss->currentCoreHp, 40);
}

TEST(Boss, TheTwentiethHitOnTheSecondGunAlsoTakesTheFirstCorePoint) {
  BossAhead t;
  t.boss->leftGunHp = 0;
  t.boss->rightGunHp = 1;
  t.hitAt(t.boss->node().position() + eg::Vec3{-1, 1, -2});
  EXPECT_EQ(t.boss->rightGunHp, 0);
  EXPECT_EQ(t.boss->currentCoreHp, 39);
  const eg::Color flushed = eg::Color::lerp(t.boss->coreColor, eg::Color::red(), 1.0f / 40);
  expectColor(colorOf(t.boss->coreMesh), flushed, "core flash");
  t.s.frames(8);
  expectColor(colorOf(t.boss->coreMesh), t.boss->coreColor, "core back to rest");
}

TEST(Boss, TheFortiethCoreHitStartsOneDeathSequenceThatWinsTheLevelAndPaysOnce) {
  BossAhead t(1, 100);
  t.destroyGuns();
  const int coins = AppState::CoinCount();
  AppState::deathsSinceLastLevelCompletion = 3;
  t.shootChest(39);
  EXPECT_EQ(t.boss->currentCoreHp, 1);
  EXPECT_FALSE(t.boss->dying());
  t.shootChest(1);
  ASSERT_TRUE(t.boss->dying());
  EXPECT_TRUE(PlayScene::gun().reachedTheFinish) << "the gun ceases fire";
  // Bullets landing during the sequence take no points and start nothing.
  t.shootChest(5);
  EXPECT_EQ(t.boss->currentCoreHp, 0);

  t.s.frames(130);  // the sequence's 2 s of real time
  EXPECT_EQ(AppState::gameState, GS::levelComplete);
  EXPECT_EQ(AppState::deathsSinceLastLevelCompletion, 0);
  EXPECT_EQ(t.s.haptics.count(eg::HapticKind::success), 1);
  EXPECT_FALSE(t.boss->node().activeSelf());
  EXPECT_FALSE(t.boss->coreCollider1->enabled());
  for (const eg::Node* piece : t.boss->bodyDebris) {
    EXPECT_TRUE(piece->activeInHierarchy());
    EXPECT_EQ(piece->parent(), nullptr) << "left in the world";
  }
  EXPECT_GT(glm::length(t.boss->bodyDebris.front()->get<eg::RigidBody>()->velocity()), 1) << "flying";
  t.s.frames(200);
  EXPECT_EQ(AppState::CoinCount() - coins, 23);
  int completes = 0;
  for (const auto& e : t.s.analytics.events()) completes += e.name == "LevelComplete";
  EXPECT_EQ(completes, 1);
}

TEST(Boss, NoDeathSequenceOnceTheGunHasDied) {
  BossAhead t(1, 100);
  t.destroyGuns();
  t.boss->currentCoreHp = 1;
  PlayScene::gun().died = true;
  AppState::gameState = GS::died;
  t.shootChest(2);
  EXPECT_LE(t.boss->currentCoreHp, 0);
  EXPECT_FALSE(t.boss->dying());
  t.s.frames(150);
  EXPECT_EQ(AppState::gameState, GS::died);
  EXPECT_TRUE(t.boss->node().activeSelf());
}
