/*
 * Checks that AppState's static progress values and the key-value store behind them agree as
 * progress is loaded, raised, clamped and spent. A test that needs stored progress builds an
 * in-memory store, may put raw values in it, opens a Launch over it and then calls AppState.
 * Results are read from both sides, the static getters and the stored keys. The statics outlive a
 * test, so the Launch is what keeps one test's values out of the next.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/key_value_store.h"
#include "state/app_state.h"

namespace {
// A fresh process over a given store: statics reset, the store made current.
struct Launch {
  // Keeps only a pointer to the store, so the store must be declared first and outlive the Launch.
  // Nothing is loaded here; tests call LoadStoredProgress themselves.
  explicit Launch(eg::KeyValueStore& s) {
    AppState::resetForNewProcess();
    eg::KeyValueStore::setCurrent(&s);
  }
  ~Launch() { eg::KeyValueStore::setCurrent(nullptr); }
};
}  // namespace

TEST(AppState, FirstLaunchWithEmptyStore) {
  auto store = eg::KeyValueStore::inMemory();
  Launch launch(*store);
  AppState::LoadStoredProgress();
  // An empty store holds no id, so loading has to make one and write it back at once.
  EXPECT_EQ(AppState::PlayerId().size(), 36u);
  EXPECT_EQ(store->getString(AppState::key_playerId, ""), AppState::PlayerId());
  EXPECT_EQ(AppState::SelectedGun(), GunTypes::GUN1);
  EXPECT_EQ(AppState::CoinCount(), 0);
  EXPECT_EQ(AppState::HighestLevelCompleted(), 0);
  EXPECT_EQ(AppState::WorldProgress(), 0);
  EXPECT_EQ(AppState::Username(), "");
  // The order matters: -1 means not worked out yet, and getCurrentLevelNumber fills it in as
  // highest completed plus one, here 0 + 1.
  EXPECT_EQ(AppState::getCurrentLevelNumnberUnaltered(), -1);
  EXPECT_EQ(AppState::getCurrentLevelNumber(), 1);
  EXPECT_EQ(AppState::getCurrentLevelNumnberUnaltered(), 1);
}

TEST(AppState, ProgressCarriesToTheNextLaunch) {
  auto store = eg::KeyValueStore::inMemory();
  std::string id;
  {
    // The block ends this Launch before the next begins; otherwise its destructor would clear the
    // store the second one had set.
    Launch launch(*store);
    AppState::LoadStoredProgress();
    id = AppState::PlayerId();
    // Called for its effect: it turns the unset -1 into level 1, which levelCompleted then
    // records.
    AppState::getCurrentLevelNumber();
    AppState::levelCompleted();
    AppState::CoinCount(42);
  }
  Launch again(*store);
  AppState::LoadStoredProgress();
  EXPECT_EQ(AppState::PlayerId(), id);
  EXPECT_EQ(AppState::HighestLevelCompleted(), 1);
  EXPECT_EQ(AppState::CoinCount(), 42);
  EXPECT_EQ(AppState::getCurrentLevelNumber(), 2);
}

TEST(AppState, LevelCompletedOnlyRaisesTheHighest) {
  auto store = eg::KeyValueStore::inMemory();
  Launch launch(*store);
  AppState::HighestLevelCompleted(5);
  // A replay of level 3 with 5 as the best: the best stays 5, yet play moves on to 4. Completing 6
  // does raise it.
  AppState::currentLevelNumber = 3;
  AppState::levelCompleted();
  EXPECT_EQ(AppState::HighestLevelCompleted(), 5);
  EXPECT_EQ(AppState::currentLevelNumber, 4);
  AppState::currentLevelNumber = 6;
  AppState::levelCompleted();
  EXPECT_EQ(store->getInt(AppState::key_highestLevelCompleted), 6);
}

TEST(AppState, GunsOwned) {
  auto store = eg::KeyValueStore::inMemory();
  Launch launch(*store);
  // GUN1 is owned with nothing stored, so unlocking two more makes three.
  EXPECT_TRUE(AppState::IsGunUnlocked(GunTypes::GUN1));
  EXPECT_FALSE(AppState::IsGunUnlocked(GunTypes::GUN3));
  EXPECT_EQ(AppState::GetNumberOfUnlockedGuns(), 1);
  AppState::UnlockGun(GunTypes::GUN2);
  AppState::UnlockGun(GunTypes::GUN5);
  EXPECT_EQ(AppState::GetNumberOfUnlockedGuns(), 3);
  EXPECT_EQ(store->getInt(AppState::key_guns + "5"), 1);
}

TEST(AppState, LevelNumberForLoadingFromFileWraps) {
  // Levels repeat in blocks of 32, counted from 1: 33 gives (33 - 1) % 32 + 1 = 1, and 64 gives
  // 32, not 0. Zero and negatives come back unchanged.
  const std::pair<int, int> cases[] = {{1, 1}, {32, 32}, {33, 1}, {64, 32}, {65, 1}, {96, 32}, {0, 0}, {-3, -3}};
  for (auto [level, want] : cases) {
    AppState::currentLevelNumber = level;
    EXPECT_EQ(AppState::getLevelNumberForLoadingFromFile(), want) << level;
  }
}

TEST(AppState, AlterTimeScaleKeeps120StepsPerRealSecond) {
  // The fixed step is the scale divided by 120: 2 / 120 = 0.01667 and 0.6 / 120 = 0.005.
  AppState::AlterTimeScale(2);
  EXPECT_FLOAT_EQ(eg::Time::timeScale(), 2);
  EXPECT_FLOAT_EQ(eg::Time::fixedDeltaTime(), 0.016666668f);
  AppState::AlterTimeScale(0.6f);
  EXPECT_FLOAT_EQ(eg::Time::fixedDeltaTime(), 0.005f);
  // Time is global, so the 0.6 scale would leak into later tests.
  eg::Time::reset();
}

TEST(AppState, DamagedStoredValuesFallBackSafely) {
  struct Case {
    const std::string& key;
    int stored, loaded;
    // The pointer's type picks the reading overload of getters that also have a setter.
    int (*read)();
  };
  // The top for the highest level is kMaxLevel - 1 because the current level is one more.
  const Case cases[] = {
      {AppState::key_selectedGun, 9, 1, [] { return int(AppState::SelectedGun()); }},
      {AppState::key_selectedGun, 0, 1, [] { return int(AppState::SelectedGun()); }},
      {AppState::key_coinCount, -40, 0, AppState::CoinCount},
      {AppState::key_coinCount, INT_MAX, AppState::kMaxCount, AppState::CoinCount},
      {AppState::key_highestLevelCompleted, -3, 0, AppState::HighestLevelCompleted},
      {AppState::key_highestLevelCompleted, INT_MAX, AppState::kMaxLevel - 1, AppState::HighestLevelCompleted},
      {AppState::key_worldProgress, -1, 0, AppState::WorldProgress},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + " = " + std::to_string(c.stored));
    auto store = eg::KeyValueStore::inMemory();
    // Written straight to the store, since the setters would clamp the value first.
    store->setInt(c.key, c.stored);
    Launch launch(*store);
    eg::log::Capture log;
    AppState::LoadStoredProgress();
    EXPECT_EQ(c.read(), c.loaded);
    EXPECT_EQ(store->getInt(c.key), c.loaded);  // stored back, so file and memory agree
    EXPECT_EQ(log.count("Stored "), 1);
    EXPECT_GE(AppState::getCurrentLevelNumber(), 1);  // never "Level -2"
  }
}

TEST(AppState, CoinsSaturateInsteadOfWrapping) {
  auto store = eg::KeyValueStore::inMemory();
  Launch launch(*store);
  AppState::CoinCount(AppState::kMaxCount - 1);
  // kMaxCount - 1 + 5 passes the limit and stops at it.
  EXPECT_EQ(AppState::AddCoins(5), AppState::kMaxCount);
  EXPECT_EQ(store->getInt(AppState::key_coinCount), AppState::kMaxCount);
  EXPECT_EQ(AppState::AddCoins(-2 * AppState::kMaxCount), 0);
  AppState::CoinCount(-5);
  EXPECT_EQ(AppState::CoinCount(), 0);
  AppState::WorldProgress(AppState::kMaxCount);
  AppState::WorldProgress(AppState::WorldProgress() + 1);
  EXPECT_EQ(AppState::WorldProgress(), AppState::kMaxCount);
}

TEST(AppState, BuyingAGunPaysUnlocksAndSelectsIt) {
  auto store = eg::KeyValueStore::inMemory();
  Launch launch(*store);
  AppState::CoinCount(120);
  // One coin short: refused, with gun and coins untouched.
  EXPECT_FALSE(AppState::BuyGun(GunTypes::GUN4, 121));
  EXPECT_FALSE(AppState::IsGunUnlocked(GunTypes::GUN4));
  EXPECT_EQ(AppState::CoinCount(), 120);
  EXPECT_TRUE(AppState::BuyGun(GunTypes::GUN4, 100));
  EXPECT_TRUE(AppState::IsGunUnlocked(GunTypes::GUN4));
  EXPECT_EQ(AppState::SelectedGun(), GunTypes::GUN4);
  EXPECT_EQ(store->getInt(AppState::key_coinCount), 20);
}

TEST(AppState, StartingAtALevelNeverLowersTheStoredProgress) {
  struct Case {
    int stored, startAt, storedAfterStart, storedAfterCompleting;
  };
  // The store keeps the larger of its own value and startAt - 1, then of that and startAt once
  // completed: 3 and 8 give 7, then 8.
  const Case cases[] = {
      {20, 5, 20, 20},  // below the player's best: played, not stored
      {3, 8, 7, 8},     // above it: stored as reached, as before
      {0, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("stored " + std::to_string(c.stored) + ", --level " + std::to_string(c.startAt));
    auto store = eg::KeyValueStore::inMemory();
    store->setInt(AppState::key_highestLevelCompleted, c.stored);
    Launch launch(*store);
    AppState::requestedStartLevel = c.startAt;
    AppState::LoadStoredProgress();
    EXPECT_EQ(AppState::getCurrentLevelNumber(), c.startAt);
    // Memory and store may differ here: in the first case memory says 4 while the store keeps 20.
    EXPECT_EQ(AppState::HighestLevelCompleted(), c.startAt - 1);  // what builds the level
    EXPECT_EQ(store->getInt(AppState::key_highestLevelCompleted), c.storedAfterStart);
    AppState::levelCompleted();
    EXPECT_EQ(AppState::getCurrentLevelNumber(), c.startAt + 1);
    EXPECT_EQ(store->getInt(AppState::key_highestLevelCompleted), c.storedAfterCompleting);
  }
}
