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
#include "level/level_templates.h"

struct ColorScheme;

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

  // ---- assembly
  // Builds the whole track of the current level: chains the snippets,
  // creates their items, colours floors and blocks from the level's scheme,
  // counts the blocks, sums the length and places the end piece. Runs once,
  // before the first frame (from onStart unless called earlier).
  void assembleLevel();

  // Set in the scene.
  LevelTemplates templates;
  // The end point's pose in the scene is where the first snippet is built.
  // During assembly the starting point is the frame of the snippet being
  // built and the end point is where the next one begins.
  eg::Node* snippetBuildingStartingPoint = nullptr;
  eg::Node* snippetBuildingEndPoint = nullptr;

  // One entry per snippet of the list: its record strings (empty when the
  // snippet has no resource).
  std::vector<std::vector<std::string>> levelItemStringSets;
  float snippetStartZ = 0, snippetEndZ = 0;

  // Items built that carry Block; the block meter's total.
  static inline int numberOfBlocksInLevel = 0;
  // The level's path length for the progress meter; the play scene
  // controller's totalDistanceOfLevel refers to this one. Reset and summed
  // by the assembly.
  static inline float totalDistanceOfLevel = 0.1f;

  // ---- lifecycle
  // Undoes a pending replay before any level work.
  void onCreate() override;
  void onStart() override { assembleLevel(); }

private:
  void buildSnippet(std::size_t index, const std::string& number, const ColorScheme* scheme);
  void placeEndPiece();
  bool assembled_ = false;
};
