// Which snippets make up a level: the first levels and a few special ones
// are fixed lists; every other level is composed from pools of rising
// difficulty by a deterministic pick, so the same progress always yields the
// same track.
#include <cmath>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/platform/text_resource.h"
#include "level/shooter_level_manager.h"
#include "state/app_state.h"

namespace {

// Difficulty levels with pools of their own, outside `snippetCounts`.
constexpr int kPreEnding = 10;
constexpr int kBridge = 11;
constexpr int kTripleShot = 12;

// Pool size of a difficulty level; 0 for levels that have no pool.
int poolSize(int d) {
  if (d == kTripleShot) return AppState::numberOfTrippleShotSnippets;
  if (d == kBridge) return AppState::numberOfBridgeSnippets;
  if (d == kPreEnding) return AppState::numberOfPreEndingSnippets;
  if (d >= 1 && d <= static_cast<int>(AppState::snippetCounts.size())) return AppState::snippetCounts[d - 1];
  return 0;
}

// The pick's sine in single precision. Computing in double and rounding once
// gives the correctly rounded float result on every platform, so a level's
// track never depends on the maths library.
float singlePrecisionSine(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }

// The fixed lists after "0"; the last number is the level's main number.
// Empty: the level is composed.
std::vector<std::string> fixedLevel(int h) {
  if (h <= 0) return {"1066", "1065", "1070"};
  switch (h) {
    case 1: return {"1068", "1088", "1069", "1067"};
    case 2: return {"1073", "11001", "1064", "12001", "1063"};
    case 3: return {"1075", "1077", "1071"};
    case 4: return {"13001"};
    case 5: return {"1081", "1062", "11002", "1089"};
    case 6: return {"1001", "12002", "1002", "1016"};
    case 7: return {"1096", "1078", "11003", "1059"};
    case 8: return {"1061", "1090", "1036"};
    case 9: return {"1051", "1048", "12006", "1043"};
    case 10: return {"1097", "1040", "11004", "1033"};
    case 14: return {"13002"};
    case 24: return {"13003"};
    case 34: return {"13004"};
    default: break;
  }
  if (h >= 36 && (h - 4) % 10 == 0) return {"13005"};
  return {};
}

}  // namespace

void ShooterLevelManager::onCreate() {
  // The replay button sets the flag after a completed level; stepping the
  // progress back one rebuilds the level just played.
  if (!AppState::restartLevel) return;
  AppState::HighestLevelCompleted(AppState::HighestLevelCompleted() - 1);
  AppState::decrementLevel();
  AppState::restartLevel = false;
}

std::string ShooterLevelManager::getSnippetNumberStringByDifficultyLevel(int d) {
  const int n = poolSize(d);
  // Difficulty levels without a pool are never asked for; answering with the
  // start snippet keeps a bad request from dividing by zero.
  if (n <= 0) return "0";

  const float h = static_cast<float>(AppState::HighestLevelCompleted());
  const float s = static_cast<float>(snippetsAddedToThisLevelSoFar);
  const float a = h * h + s * s;
  const float x = std::fabs(singlePrecisionSine(a)) * 100000.0f;
  const auto k = static_cast<int64_t>(x);
  const int64_t number = int64_t{d} * 1000 + k % n + 1;

  eg::log::info(" --**********-- snippetNumber - " + std::to_string(number));
  ++snippetsAddedToThisLevelSoFar;
  return std::to_string(number);
}

std::vector<std::string> ShooterLevelManager::LoadSnippetNumbersInThisLevel() {
  const int h = AppState::HighestLevelCompleted();
  std::vector<std::string> list{"0"};
  auto pick = [&](int d) { list.push_back(getSnippetNumberStringByDifficultyLevel(d)); };

  if (auto fixed = fixedLevel(h); !fixed.empty()) {
    list.insert(list.end(), fixed.begin(), fixed.end());
  } else if (h <= 19) {
    pick(1);
    if (h % 6 == 0) pick(kBridge);
    if ((h + 1) % 3 == 0) pick(kTripleShot);
    pick(1);
    if (h % 2 == 0) pick(kBridge);
    pick(1);
  } else if (h <= 34) {
    pick(1);
    pick(2);
    if ((h + 1) % 3 == 0) pick(kTripleShot);
    if (h % 2 == 0) pick(kBridge);
    pick(1);
  } else if (h <= 44) {
    pick(3);
    if ((h + 1) % 3 == 0) pick(kTripleShot);
    pick(1);
    if (h % 2 == 0) pick(kBridge);
    pick(2);
  } else {
    pick(2);
    if (h % 2 == 0) pick(kBridge);
    pick(3);
    if ((h + 1) % 3 == 0) pick(kTripleShot);
    pick(1);
  }

  // Every level after the first builds up to its finish.
  if (AppState::getCurrentLevelNumber() > 1) pick(kPreEnding);
  return list;
}

std::vector<std::string> ShooterLevelManager::LoadTestSnippetNumbersInThisLevel() {
  const auto& number = AppState::levelEditorSnippetNumber;
  if (!number || !loadSnippetText(*number)) {
    eg::log::warn("Test snippet " + number.value_or("(none)") +
                  " has no snippet file; playing the start snippet alone");
    return {"0"};
  }
  return {"0", *number, *number, *number};
}

std::optional<std::string> ShooterLevelManager::loadSnippetText(const std::string& number) {
  return eg::loadTextResource(LOAD_PATH_SHOOTER_SNIPPETS + number);
}
