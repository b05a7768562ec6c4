// The level manager of the shooter play scene: decides which snippets make
// up the current level (a pure function of the stored progress, so a replayed
// level is the same track) and assembles the whole track from them before
// the first frame. Split by concern:
//   shooter_level_manager_snippets.cpp  restart handling and snippet choice
//   shooter_level_manager_assembly.cpp  chaining, creation, colours, counting
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"

class ShooterLevelManager : public eg::Component {
public:
  // ---- snippet choice
  // "0" then the level's snippets, in play order.
  std::vector<std::string> LoadSnippetNumbersInThisLevel();
  // "0" then the snippet under test three times (the editing tool's test
  // mode). A number without a snippet file plays the start snippet alone.
  std::vector<std::string> LoadTestSnippetNumbersInThisLevel();
  // One number from the pool of a difficulty level; advances the pick count.
  std::string getSnippetNumberStringByDifficultyLevel(int difficultyLevel);

  // Pool picks made so far for this level; feeds the pick function.
  int snippetsAddedToThisLevelSoFar = 0;

  // Resource name prefix of the snippets ("ShooterSnippets/" + number).
  static inline const std::string LOAD_PATH_SHOOTER_SNIPPETS = "ShooterSnippets/";
  // The text of a snippet, or nothing when it has no resource.
  static std::optional<std::string> loadSnippetText(const std::string& number);

  // ---- lifecycle
  // Undoes a pending replay before any level work.
  void onCreate() override;
};
