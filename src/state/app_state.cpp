#include "state/app_state.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/platform/key_value_store.h"
#include "state/display_name.h"

namespace {
eg::KeyValueStore& store() { return eg::KeyValueStore::current(); }
std::string gunKey(GunTypes gun) { return AppState::key_guns + std::to_string(static_cast<int>(gun)); }
}  // namespace

void AppState::LoadStoredProgress() {
  const auto& s = store();
  _playerId = s.getString(key_playerId, "");
  _username = cleanDisplayName(s.getString(key_username, ""));
  _selectedGun = s.getInt(key_selectedGun, 1);
  _coinCount = s.getInt(key_coinCount, 0);
  _highestLevelCompleted = s.getInt(key_highestLevelCompleted, 0);
  _worldProgress = s.getInt(key_worldProgress, 0);

  // Our own writes never produce these; a damaged store must not break play.
  if (_selectedGun < 1 || _selectedGun > NumberOfGuns) {
    eg::log::warn("Stored SelectedGun " + std::to_string(_selectedGun) + " is not a gun; using GUN1");
    _selectedGun = 1;
  }
  if (_coinCount < 0) {
    eg::log::warn("Stored coin count " + std::to_string(_coinCount) + " is below zero; reading it as 0");
    _coinCount = 0;
  }
  if (_playerId.empty()) PlayerId(eg::Random::uuid());
}

int AppState::getCurrentLevelNumber() {
  if (currentLevelNumber < 0) currentLevelNumber = HighestLevelCompleted() + 1;
  return currentLevelNumber;
}

int AppState::getLevelNumberForLoadingFromFile() {
  int n = currentLevelNumber;
  while (n > maxLevels) n -= maxLevels;
  return n;
}

void AppState::levelCompleted() {
  if (HighestLevelCompleted() < currentLevelNumber) HighestLevelCompleted(currentLevelNumber);
  currentLevelNumber += 1;
}

void AppState::AlterTimeScale(float newTimeScale) {
  eg::Time::setTimeScale(newTimeScale);
  eg::Time::setFixedDeltaTime(newTimeScale * 0.008333334f);
}

void AppState::PlayerId(const std::string& id) {
  _playerId = id;
  store().setString(key_playerId, id);
}

// Whoever sets it, what is stored is safe to draw on one line.
void AppState::Username(const std::string& name) {
  _username = cleanDisplayName(name);
  store().setString(key_username, _username);
}

void AppState::SelectedGun(GunTypes gun) {
  _selectedGun = static_cast<int>(gun);
  store().setInt(key_selectedGun, _selectedGun);
}

void AppState::CoinCount(int coins) {
  _coinCount = coins;
  store().setInt(key_coinCount, coins);
}

void AppState::HighestLevelCompleted(int level) {
  _highestLevelCompleted = level;
  store().setInt(key_highestLevelCompleted, level);
}

void AppState::WorldProgress(int progress) {
  _worldProgress = progress;
  store().setInt(key_worldProgress, progress);
}

bool AppState::IsGunUnlocked(GunTypes gun) {
  return gun == GunTypes::GUN1 || store().getInt(gunKey(gun), 0) > 0;
}

void AppState::UnlockGun(GunTypes gun) { store().setInt(gunKey(gun), 1); }

int AppState::GetNumberOfUnlockedGuns() {
  int n = 0;
  for (int g = 1; g <= NumberOfGuns; ++g)
    if (IsGunUnlocked(static_cast<GunTypes>(g))) ++n;
  return n;
}

void AppState::resetForNewProcess() {
  playingFromLevelEditor = false;
  levelEditorSnippetNumber.reset();
  uiPanelBgColor = {0.22f, 0.5f, 0.16f, 1};
  uiSelectedBgColor = {1, 0.78431374f, 0, 1};
  controlsEnabled = true;
  currentLevelNumber = -1;
  maxLevels = 32;
  currentLevelSectionsCompleted = 0;
  currentLevelTimeForOneStar = 90;
  currentLevelTimeForTwoStars = 60;
  currentLevelTimeForThreeStars = 40;
  deathsSinceLastLevelCompletion = 0;
  currentBombBlastPower = 5000;
  snippetCounts = {96, 36, 23, 0, 0};
  numberOfPreEndingSnippets = 4;
  numberOfBridgeSnippets = 5;
  numberOfTrippleShotSnippets = 7;
  NumberOfGuns = 6;
  gameState = GameState::introScreen;
  restartLevel = false;
  _playerId.clear();
  _selectedGun = 0;
  _coinCount = 0;
  _highestLevelCompleted = 0;
  _worldProgress = 0;
  _username.clear();
}
