// The classic level mode: a play scene ("PlayScene") whose whole level is one
// text resource of level item records placed straight in world coordinates,
// with no snippet chaining, counting or end piece. It also shows a single
// snippet on its own. The normal flow of the game never enters it.
#pragma once
#include <string>

#include "engine/core/component.h"
#include "level/level_templates.h"

namespace eg {
class MeshRenderer;
}

class LevelLoader : public eg::Component {
public:
  // Set in the scene. The end piece template is not used here.
  LevelTemplates templates;
  // The next load takes classic level 0, then the flag clears.
  static inline bool forceLevelZero = false;
  // Reads the snippet named by the current level number instead of a classic
  // level; block masses then take the record's multiplier.
  bool testingShooterSnippet = true;

  // The resource the next load reads (clears forceLevelZero when it applies).
  std::string levelResourceName();
  // Builds the level. A missing resource is logged and builds nothing.
  void loadLevel();
  void onStart() override { loadLevel(); }

private:
  void build(const struct LevelItemRecord& record);
};

// The classic scene's button that reloads it, growing into view each time
// it is shown.
class NextLevelButton : public eg::Component {
public:
  eg::MeshRenderer* mesh = nullptr;  // set in the scene

  void onEnable() override;
  void onPress() override;

private:
  eg::Routine appear();
  eg::Routine pressed();
};
