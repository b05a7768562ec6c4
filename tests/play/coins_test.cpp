// Coins, enemy shots, damage effects and the air strike on the real play
// scene, headless.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particle_effect.h"
#include "engine/render/text_mesh.h"
#include "play/play_scene_fixture.h"

using eg::test::Launch;
using eg::test::PlayScene;
using GS = AppState::GameState;

namespace {
// Height is left out, so a coin that ends up level with the gun only in x and z still counts as
// having reached it.
float horizontalGap(eg::Vec3 a, eg::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
}  // namespace

// ---------------------------------------------------------------- coins
TEST(Coins, EightCoinsAreStoredAtOnceEvenIfTheLevelIsThenLost) {
  PlayScene s({.highestLevelCompleted = 1, .state = GS::died});
  // Set before the first frame, because the controller takes its own running count from the stored
  // one by then.
  AppState::CoinCount(5);
  s.frames(1);
  auto& c = PlayScene::controller();
  for (int i = 0; i < 8; ++i) c.popCoinUpAndIntoPlayer(c.gun->position() + eg::Vec3{0, 1, 6}, false);
  // No frame has run since the pops, so both the store and the text must be updated inside the
  // call itself: 5 + 8 = 13.
  EXPECT_EQ(s.store->getInt(AppState::key_coinCount), 13);
  EXPECT_EQ(c.coinCountText->text(), "13");

  // An enemy shot into the gun loses the level; the coins stay.
  s.frames(150);  // past the intro's hold-off
  c.fireEnemyBullet(c.gun->position() + eg::Vec3{0, 0.7f, 4}, {0, 0, -40});
  ASSERT_GT(s.framesUntilReload(300), 0);
  // Read before another frame runs, since a scene loaded in the died state has switched to playing
  // by the end of its first frame.
  EXPECT_EQ(AppState::gameState, GS::died);
  s.frames(1);
  EXPECT_EQ(s.store->getInt(AppState::key_coinCount), 13);
  // The controller is fetched again because the reload replaced the scene that c belonged to.
  EXPECT_EQ(PlayScene::controller().localCoinCount, 13);
}

TEST(Coins, TheFiftyFirstCoinReusesSlotZero) {
  PlayScene s;
  s.frames(1);
  auto& c = PlayScene::controller();
  // Slots 0 to 49 are used once each, and the index wraps from 49 back to 0.
  for (int i = 0; i < 50; ++i) c.popCoinUpAndIntoPlayer({0, 2, 10}, false);
  EXPECT_EQ(c.coinIndex, 0);
  const eg::Vec3 at{3, 4, 20};
  c.popCoinUpAndIntoPlayer(at, true);
  EXPECT_EQ(c.coinIndex, 1);
  EXPECT_EQ(c.coins[0]->position(), at);
  // The count goes up per pop, so taking slot 0 again loses nothing.
  EXPECT_EQ(AppState::CoinCount(), 51);
}

TEST(Coins, PopsWithinItsSpreadThenHomesIntoTheGunAndGoes) {
  PlayScene s;  // title screen: the gun stands still
  s.frames(1);
  auto& c = PlayScene::controller();
  for (const bool large : {false, true}) {
    // The limit holds for x and z separately, so the combined sideways speed may exceed it; the
    // upward speed is the same for both kinds.
    const float spread = large ? 11.0f : 5.0f;
    for (int i = 0; i < 20; ++i) {
      // Noted before the pop, which moves coinIndex on to the next slot.
      const int slot = c.coinIndex;
      c.popCoinUpAndIntoPlayer({2, 1, 12}, large);
      const eg::Vec3 v = c.coinRigidBodies[slot]->velocity();
      EXPECT_LE(std::abs(v.x), spread);
      EXPECT_LE(std::abs(v.z), spread);
      EXPECT_FLOAT_EQ(v.y, 15);
    }
  }
  // The slot filled last: after 40 pops the index is 40, and (40 + 50 - 1) % 50 = 39. Adding the
  // pool size keeps the result from going negative when the index is 0.
  eg::Node* last = c.coins[(c.coinIndex + ShooterPlaySceneController::coinPoolSize - 1) % 50];
  float largest = 0;
  for (int f = 0; f < 25; ++f) {
    s.frames(1);
    // The peak is tracked frame by frame because the coin shrinks again on its way to the gun.
    largest = std::max(largest, last->localScale().x);
  }
  EXPECT_NEAR(largest, 2.6f, 0.01f);  // popped from 1.4 to full size
  s.frames(199);
  EXPECT_TRUE(last->activeSelf());
  EXPECT_LT(horizontalGap(last->position(), c.gun->position()), 0.2f);
  EXPECT_NEAR(last->localScale().x, 1.4f / 2.05f, 0.02f);
  s.frames(32);
  EXPECT_FALSE(last->activeSelf());
}

TEST(Coins, TheCounterIconKicksAtEachCoinAndSettlesBack) {
  PlayScene s;
  s.frames(1);
  auto& c = PlayScene::controller();
  ASSERT_NE(c.coinCounterGraphic, nullptr);
  const eg::Vec3 rest = c.coinGraphicOriginalScale;
  c.popCoinUpAndIntoPlayer({0, 1, 10}, false);
  // The kick is applied within the call, before any frame can ease it back.
  EXPECT_EQ(c.coinCounterGraphic->localScale(), rest * 1.6f);
  EXPECT_EQ(c.coinCountText->text(), "1");
  s.frames(20);
  EXPECT_NEAR(c.coinCounterGraphic->localScale().x, rest.x, rest.x * 0.01f);
  // A quaternion and its negative are the same rotation, hence the absolute value; 0.99 allows
  // about 16 degrees of difference.
  EXPECT_GT(std::abs(glm::dot(c.coinCounterGraphic->localRotation(), c.coinGraphicOriginalRot)), 0.99f);
}

TEST(Coins, ACoinAfterABuyDoesNotBringTheSpentCoinsBack) {
  PlayScene s;
  AppState::CoinCount(150);
  s.frames(1);
  auto& c = PlayScene::controller();
  AppState::CoinCount(50);  // 100 spent on the gun wall; the counter still shows 150
  c.popCoinUpAndIntoPlayer({0, 1, 10}, true);
  // The stored count grows from its own value, 50 + 1, while the counter goes from 150 to 151.
  // Writing the counter back to the store would refund the 100 spent.
  EXPECT_EQ(AppState::CoinCount(), 51);
  EXPECT_EQ(c.localCoinCount, 151);
}

TEST(Coins, AStoredCountBelowZeroStartsFromZero) {
  PlayScene s;
  // Written straight to the store, then loaded below with the log capture already in place so that
  // the warning is caught.
  s.store->setInt(AppState::key_coinCount, -40);
  eg::log::Capture log;
  AppState::LoadStoredProgress();
  EXPECT_EQ(log.count("below zero"), 1);
  s.frames(1);
  PlayScene::controller().popCoinUpAndIntoPlayer({0, 1, 10}, false);
  // The load turned -40 into 0, so one coin makes 1; without that it would be -39.
  EXPECT_EQ(s.store->getInt(AppState::key_coinCount), 1);
}

// ---------------------------------------------------------------- enemy shots
TEST(EnemyShots, FlyFromThePoolAndAreHiddenAfterThreeSeconds) {
  PlayScene s;
  s.frames(1);
  auto& c = PlayScene::controller();
  AppState::controlsEnabled = false;
  c.fireEnemyBullet({0, 3, 30}, {0, 0, 5});
  // With the controls disabled the call does nothing: no shot appears and no slot is used up.
  EXPECT_EQ(c.enemyShotIndex, 0);
  EXPECT_FALSE(c.enemyBullets[0]->activeSelf());

  AppState::controlsEnabled = true;
  c.fireEnemyBullet({0, 3, 30}, {0, 0, 5});
  EXPECT_EQ(c.enemyShotIndex, 1);
  eg::Node* shot = c.enemyBullets[0];
  EXPECT_TRUE(shot->activeSelf());
  EXPECT_EQ(shot->position(), (eg::Vec3{0, 3, 30}));
  s.frames(30);
  EXPECT_GT(shot->position().z, 30.5f);  // flying on at 5 units per game second
  // Three seconds are 180 frames, less the 30 already run, plus 20 for the shot to go.
  s.frames(180 - 30 + 20);
  EXPECT_FALSE(shot->activeSelf());
  // A pooled shot is put away at full scale, ready for its next use.
  EXPECT_EQ(shot->localScale(), eg::Vec3{1});
}

// ---------------------------------------------------------------- damage effects
TEST(DamageEffects, TakeTurns) {
  PlayScene s;
  s.frames(1);
  auto& c = PlayScene::controller();
  const eg::ParticleEffect* expected[] = {c.damageEffect1, c.damageEffect2, c.damageEffect1};
  for (int i = 0; i < 3; ++i) {
    // Each turn has its own position, so a match shows that this effect was the one moved.
    const eg::Vec3 at{static_cast<float>(i), 2, 15};
    c.showDamageEffect(at, 1.5f, 2.5f);
    const eg::ParticleEffect* e = expected[i];
    EXPECT_TRUE(e->isPlaying()) << i;
    EXPECT_EQ(e->node().position(), at) << i;
    const float size = e->node().localScale().x;
    EXPECT_GE(size, 1.5f);
    EXPECT_LE(size, 2.5f);
  }
  // Without this the alternation above would also hold if both pointers named one effect.
  EXPECT_NE(c.damageEffect1, c.damageEffect2);
  // The count is a running total that does not wrap at the two effects.
  EXPECT_EQ(c.damageEffectCount, 3);
}

// ---------------------------------------------------------------- air strike
TEST(AirStrike, ThreeMissilesAboveTheGunPointingDownTheTrackThenFallAway) {
  PlayScene s({.highestLevelCompleted = 1, .state = GS::died});
  s.frames(1);
  auto& c = PlayScene::controller();
  c.activateAirStrike();
  const eg::Node* missiles[] = {c.missile1, c.missile2, c.missile3};
  // A copy taken before any further frame, as the gun is moving in this state.
  const eg::Vec3 gun = c.gun->position();
  for (int i = 0; i < 3; ++i) {
    const eg::Node& m = *missiles[i];
    EXPECT_TRUE(m.activeSelf());
    // Having no parent, the missiles are not carried along by the gun.
    EXPECT_EQ(m.parent(), nullptr);
    // The nose (up axis) along the heading (+Z here), a little downwards.
    EXPECT_GT(m.up().z, 0.98f);
    EXPECT_LT(m.up().y, 0);
    // Started 10 above, 4 apart across the gun, then drawn 12 back up their own axis.
    const eg::Vec3 start = m.position() + m.up() * 12.0f - gun;
    // The three start at -4, 0 and 4 across the gun.
    EXPECT_NEAR(start.x, (i - 1) * 4.0f, 1.5f);
    EXPECT_NEAR(start.y, 10, 0.5f);
    EXPECT_NEAR(start.z, 0, 0.5f);
  }
  s.frames(240);
  for (const eg::Node* m : missiles) EXPECT_FALSE(m->activeSelf());
}
