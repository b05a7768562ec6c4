// The game's process-wide state: the flow state of the play scene, the level
// being played, tuning values shared by several objects, and the player's
// stored progress (written through to the key-value store at every change).
// Everything is static and survives scene loads for the life of the process.
#pragma once
#include <array>
#include <optional>
#include <string>

#include "engine/core/math.h"

enum class GunTypes : int { GUN1 = 1, GUN2 = 2, GUN3 = 3, GUN4 = 4, GUN5 = 5, GUN6 = 6 };

class AppState {
public:
  AppState() = default;  // never instantiated: every member is static

  enum class GameState : int { introScreen = 0, levelComplete = 1, died = 2, playing = 3 };

  // ---- shared flow and tuning fields
  static inline bool playingFromLevelEditor = false;
  static inline std::optional<std::string> levelEditorSnippetNumber;
  static inline eg::Color uiPanelBgColor{0.22f, 0.5f, 0.16f, 1};
  static inline eg::Color uiSelectedBgColor{1, 0.78431374f, 0, 1};
  static inline bool controlsEnabled = true;
  static inline int currentLevelNumber = -1;
  static inline int maxLevels = 32;
  static inline int currentLevelSectionsCompleted = 0;
  static inline int currentLevelTimeForOneStar = 90;
  static inline int currentLevelTimeForTwoStars = 60;
  static inline int currentLevelTimeForThreeStars = 40;
  static inline int deathsSinceLastLevelCompletion = 0;
  static inline float currentBombBlastPower = 5000;
  static inline std::array<int, 5> snippetCounts{96, 36, 23, 0, 0};
  static inline int numberOfPreEndingSnippets = 4;
  static inline int numberOfBridgeSnippets = 5;
  static inline int numberOfTrippleShotSnippets = 7;
  static inline int NumberOfGuns = 6;
  static inline GameState gameState = GameState::introScreen;
  static inline bool restartLevel = false;
  // `--level L`: the level to start at, applied when the progress is loaded
  // (0: none). It never lowers the stored progress.
  static inline int requestedStartLevel = 0;

  // ---- what stored values may hold; anything read outside is corrected
  // with a log line, and arithmetic on them saturates
  static constexpr int kMaxLevel = 100000;     // levels are made by formula; far past any player
  static constexpr int kMaxCount = 999999999;  // coins and world progress: nine digits on screen

  // ---- stored-format key names
  static inline const std::string key_playerId = "185933475f80411ea1cb9f8f726e6058";
  static inline const std::string key_selectedGun = "1a7e2ab237454fde862a78d86f77ff7c";
  static inline const std::string key_guns = "4be1ca540e2446c8b61784c8fa921b2f";
  static inline const std::string key_coinCount = "d6etoouwgr2r2tfefggdbcncnhdhs11i1ui1ui1";
  static inline const std::string key_highestLevelCompleted = "dghjkfghjftyukjhgdiud76";
  static inline const std::string key_worldProgress = "48dcf56a8ac649c09ff1c243a5e9eccc";
  static inline const std::string key_username = "337fa3905d644b7a9c2a816c00fb0d43";

  // ---- operations
  static void LoadStoredProgress();
  static int getCurrentLevelNumber();
  static int getCurrentLevelNumnberUnaltered() { return currentLevelNumber; }
  static int getLevelNumberForLoadingFromFile();
  static void decrementLevel() { currentLevelNumber -= 1; }
  static void levelCompleted();
  static void AlterTimeScale(float newTimeScale);

  // ---- stored progress (get returns the in-memory copy; set writes through)
  static const std::string& PlayerId() { return _playerId; }
  static void PlayerId(const std::string& id);
  static const std::string& Username() { return _username; }
  static void Username(const std::string& name);
  static GunTypes SelectedGun() { return static_cast<GunTypes>(_selectedGun); }
  static void SelectedGun(GunTypes gun);
  static int CoinCount() { return _coinCount; }
  static void CoinCount(int coins);  // clamped to 0..kMaxCount
  // Adds coins (a negative count takes them) as one increment in the store,
  // saturating at 0 and kMaxCount; returns the new count.
  static int AddCoins(int coins);
  // Pays `price`, unlocks `gun` and selects it in one transaction, so a
  // crash never leaves a gun paid for and not owned. False (nothing changes)
  // when the coins do not reach the price.
  static bool BuyGun(GunTypes gun, int price);
  static int HighestLevelCompleted() { return _highestLevelCompleted; }
  static void HighestLevelCompleted(int level);  // clamped to 0..kMaxLevel
  static int WorldProgress() { return _worldProgress; }
  static void WorldProgress(int progress);  // clamped to 0..kMaxCount
  static bool IsGunUnlocked(GunTypes gun);
  static void UnlockGun(GunTypes gun);
  static int GetNumberOfUnlockedGuns();

  // Every field back to its process-start value (tests run many "launches").
  static void resetForNewProcess();

private:
  static inline std::string _playerId;  // empty stands for "none yet"
  static inline int _selectedGun = 0;
  static inline int _coinCount = 0;
  static inline int _highestLevelCompleted = 0;
  static inline int _worldProgress = 0;
  static inline std::string _username;
  // The stored best when `--level` started below it: the store keeps it.
  static inline int _storedLevelFloor = 0;

  static void applyRequestedStartLevel();
};
