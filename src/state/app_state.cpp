/*
 * Holds the player's progress in static fields and mirrors it in the key-value store.
 * LoadStoredProgress fills the fields once, correcting values out of range; after that each setter
 * limits or cleans its value, keeps it in memory and writes it through. Gun unlocks are the
 * exception, as they live in the store alone and are looked up on each question. The level being
 * played is kept apart from the highest one completed: it is derived from it on first use and then
 * moved on by levelCompleted.
 */
#include "state/app_state.h"

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/platform/key_value_store.h"
#include "state/display_name.h"

namespace {
eg::KeyValueStore& store() { return eg::KeyValueStore::current(); }
// Each gun's unlock key is built once: the meters ask about every gun while they show.
const std::string& gunKey(GunTypes gun) {
  // The index is the gun number, so asking for gun 3 first builds the keys 0 to 3. Growing the
  // list can move its strings, so use the returned reference at once and do not keep it.
  static std::vector<std::string> keys;
  static std::string unusual;  // a number no gun has (never stored by the game)
  const int n = static_cast<int>(gun);
  // Numbers outside 0 to 64 share one string that the next such call overwrites, which stops a
  // stray number from growing the list.
  if (n < 0 || n > 64) return unusual = AppState::key_guns + std::to_string(n);
  while (keys.size() <= static_cast<std::size_t>(n)) keys.push_back(AppState::key_guns + std::to_string(keys.size()));
  return keys[static_cast<std::size_t>(n)];
}
}  // namespace

namespace {

// `value` within lo..hi; one outside is logged as the correction made.
int inRange(int value, int lo, int hi, const char* what) {
  // A stored coin count of -5, for example, comes back as 0 and is logged as below zero.
  const int fixed = std::clamp(value, lo, hi);
  if (fixed != value)
    eg::log::warn("Stored " + std::string(what) + " " + std::to_string(value) + " is " +
                  (value < lo ? (lo == 0 ? std::string("below zero") : "below " + std::to_string(lo))
                              : "above " + std::to_string(hi)) +
                  "; reading it as " + std::to_string(fixed));
  return fixed;
}

// Falls back to gun 1 instead of the nearest number, because IsGunUnlocked counts that gun as
// owned without any store entry.
int storedGun(int gun) {
  if (gun >= 1 && gun <= AppState::NumberOfGuns) return gun;
  eg::log::warn("Stored SelectedGun " + std::to_string(gun) + " is not a gun; using GUN1");
  return 1;
}

}  // namespace

void AppState::LoadStoredProgress() {
  auto& s = store();
  _playerId = s.getString(key_playerId, "");
  _username = cleanDisplayName(s.getString(key_username, ""));
  // Our own writes never go outside these; a damaged store must not break
  // play, and the corrected values are stored so file and memory agree.
  _selectedGun = storedGun(s.getInt(key_selectedGun, 1));
  _coinCount = inRange(s.getInt(key_coinCount, 0), 0, kMaxCount, "coin count");
  // The top is one below kMaxLevel because the level to play is this value plus one.
  _highestLevelCompleted = inRange(s.getInt(key_highestLevelCompleted, 0), 0, kMaxLevel - 1, "highest level completed");
  _worldProgress = inRange(s.getInt(key_worldProgress, 0), 0, kMaxCount, "world progress");
  s.transaction([&] {
    // Each value is compared with what the store holds, using the same default as the first read.
    // A missing key therefore causes no write, and only corrected values are stored.
    if (s.getInt(key_selectedGun, 1) != _selectedGun) s.setInt(key_selectedGun, _selectedGun);
    if (s.getInt(key_coinCount, 0) != _coinCount) s.setInt(key_coinCount, _coinCount);
    if (s.getInt(key_highestLevelCompleted, 0) != _highestLevelCompleted)
      s.setInt(key_highestLevelCompleted, _highestLevelCompleted);
    if (s.getInt(key_worldProgress, 0) != _worldProgress) s.setInt(key_worldProgress, _worldProgress);
  });
  // A first launch has no id, so one is made and stored through the setter, and later launches
  // read the same one back.
  if (_playerId.empty()) PlayerId(eg::Random::uuid());
  // Must come last, since it takes the loaded highest level as the floor for the store.
  applyRequestedStartLevel();
}

// Level L is built from the highest level completed (L - 1), so that is what
// the run plays from; the store only ever gains from it.
void AppState::applyRequestedStartLevel() {
  if (requestedStartLevel < 1) return;
  const int level = std::min(requestedStartLevel, kMaxLevel);
  // Cleared so that the request applies once. The floor below must be saved before
  // HighestLevelCompleted replaces the value. With a best of 12 and a request for level 5, the
  // floor is 12, memory holds 4, level 5 is played and the store keeps 12.
  requestedStartLevel = 0;
  _storedLevelFloor = _highestLevelCompleted;
  currentLevelNumber = -1;
  HighestLevelCompleted(level - 1);
}

int AppState::getCurrentLevelNumber() {
  // A negative number means not worked out yet. Once set it is kept, so later changes to the
  // highest level do not move the level in play.
  if (currentLevelNumber < 0) currentLevelNumber = HighestLevelCompleted() + 1;
  return currentLevelNumber;
}

int AppState::getLevelNumberForLoadingFromFile() {
  // Wraps by subtraction so the result stays in 1 to maxLevels: with 32 levels, 33 loads 1 and 64
  // loads 32, where a plain remainder would give 0. It does not derive the number itself, so
  // getCurrentLevelNumber must have run first, and maxLevels must be above zero.
  int n = currentLevelNumber;
  while (n > maxLevels) n -= maxLevels;
  return n;
}

void AppState::levelCompleted() {
  // Replaying an earlier level leaves the best as it is. Callers reload the scene after this, and
  // the raised number makes the reload build the next level.
  if (HighestLevelCompleted() < currentLevelNumber) HighestLevelCompleted(currentLevelNumber);
  currentLevelNumber += 1;
}

void AppState::AlterTimeScale(float newTimeScale) {
  eg::Time::setTimeScale(newTimeScale);
  // The fixed step grows with the time scale, keeping their ratio at 1/120: a scale of 2 gives a
  // step of about 0.0167.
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
  _coinCount = std::clamp(coins, 0, kMaxCount);
  store().setInt(key_coinCount, _coinCount);
}

int AppState::AddCoins(int coins) {
  // The store does the adding and limiting, and its result replaces the copy in memory, so the two
  // agree.
  _coinCount = store().addInt(key_coinCount, coins, 0, kMaxCount);
  return _coinCount;
}

bool AppState::BuyGun(GunTypes gun, int price) {
  // A negative price is refused because the payment below would add coins. A price equal to the
  // balance is accepted and leaves zero.
  if (price < 0 || _coinCount < price) return false;
  // Payment, unlock and selection share one transaction so that they are stored as a unit.
  store().transaction([&] {
    AddCoins(-price);
    UnlockGun(gun);
    SelectedGun(gun);
  });
  return true;
}

void AppState::HighestLevelCompleted(int level) {
  // Memory takes the limited level even when it is lower than before; only the stored value is
  // held up by the floor, which is 0 in a run without a requested start level.
  _highestLevelCompleted = std::clamp(level, 0, kMaxLevel - 1);
  // A run started below the player's best (`--level`) never stores less.
  store().setInt(key_highestLevelCompleted, std::max(_highestLevelCompleted, _storedLevelFloor));
}

void AppState::WorldProgress(int progress) {
  _worldProgress = std::clamp(progress, 0, kMaxCount);
  store().setInt(key_worldProgress, _worldProgress);
}

bool AppState::IsGunUnlocked(GunTypes gun) { return gun == GunTypes::GUN1 || store().getInt(gunKey(gun), 0) > 0; }

void AppState::UnlockGun(GunTypes gun) { store().setInt(gunKey(gun), 1); }

// Counts by asking about each gun, so a new unlock shows without any total to maintain. Gun 1
// makes the result at least 1.
int AppState::GetNumberOfUnlockedGuns() {
  int n = 0;
  for (int g = 1; g <= NumberOfGuns; ++g)
    if (IsGunUnlocked(static_cast<GunTypes>(g))) ++n;
  return n;
}

// Puts the fields back to their starting values and leaves the store untouched. LoadStoredProgress
// must follow before play, because until then the selected gun is 0, which is no gun, and the
// coins and levels read as none.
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
  requestedStartLevel = 0;
  _storedLevelFloor = 0;
  _playerId.clear();
  _selectedGun = 0;
  _coinCount = 0;
  _highestLevelCompleted = 0;
  _worldProgress = 0;
  _username.clear();
}
