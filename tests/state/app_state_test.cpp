#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/platform/key_value_store.h"
#include "state/app_state.h"

namespace {
// A fresh process over a given store: statics reset, the store made current.
struct Launch {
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
  EXPECT_EQ(AppState::PlayerId().size(), 36u);
  EXPECT_EQ(store->getString(AppState::key_playerId, ""), AppState::PlayerId());
  EXPECT_EQ(AppState::SelectedGun(), GunTypes::GUN1);
  EXPECT_EQ(AppState::CoinCount(), 0);
  EXPECT_EQ(AppState::HighestLevelCompleted(), 0);
  EXPECT_EQ(AppState::WorldProgress(), 0);
  EXPECT_EQ(AppState::Username(), "");
  EXPECT_EQ(AppState::getCurrentLevelNumnberUnaltered(), -1);
  EXPECT_EQ(AppState::getCurrentLevelNumber(), 1);
  EXPECT_EQ(AppState::getCurrentLevelNumnberUnaltered(), 1);
}

TEST(AppState, ProgressCarriesToTheNextLaunch) {
  auto store = eg::KeyValueStore::inMemory();
  std::string id;
  {
    Launch launch(*store);
    AppState::LoadStoredProgress();
    id = AppState::PlayerId();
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
  EXPECT_TRUE(AppState::IsGunUnlocked(GunTypes::GUN1));
  EXPECT_FALSE(AppState::IsGunUnlocked(GunTypes::GUN3));
  EXPECT_EQ(AppState::GetNumberOfUnlockedGuns(), 1);
  AppState::UnlockGun(GunTypes::GUN2);
  AppState::UnlockGun(GunTypes::GUN5);
  EXPECT_EQ(AppState::GetNumberOfUnlockedGuns(), 3);
  EXPECT_EQ(store->getInt(AppState::key_guns + "5"), 1);
}

TEST(AppState, LevelNumberForLoadingFromFileWraps) {
  const std::pair<int, int> cases[] = {{1, 1}, {32, 32}, {33, 1}, {64, 32}, {65, 1}, {96, 32}, {0, 0}, {-3, -3}};
  for (auto [level, want] : cases) {
    AppState::currentLevelNumber = level;
    EXPECT_EQ(AppState::getLevelNumberForLoadingFromFile(), want) << level;
  }
}

TEST(AppState, AlterTimeScaleKeeps120StepsPerRealSecond) {
  AppState::AlterTimeScale(2);
  EXPECT_FLOAT_EQ(eg::Time::timeScale(), 2);
  EXPECT_FLOAT_EQ(eg::Time::fixedDeltaTime(), 0.016666668f);
  AppState::AlterTimeScale(0.6f);
  EXPECT_FLOAT_EQ(eg::Time::fixedDeltaTime(), 0.005f);
  eg::Time::reset();
}

TEST(AppState, DamagedStoredValuesFallBackSafely) {
  auto store = eg::KeyValueStore::inMemory();
  store->setInt(AppState::key_selectedGun, 9);
  store->setInt(AppState::key_coinCount, -40);
  Launch launch(*store);
  AppState::LoadStoredProgress();
  EXPECT_EQ(AppState::SelectedGun(), GunTypes::GUN1);
  EXPECT_EQ(AppState::CoinCount(), 0);
}
