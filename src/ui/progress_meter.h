// The level-progress panel: a disc with the current level number on the
// left, one with the next level's on the right, and a tick per section of
// the level between them. Ticks and the right disc take the complete colour
// as sections are done; the panel slides down into view and back up with
// eased routines (local Y 0.25 is hidden, notchProgressMeterY shown).
//
// Set-up hides the panel and colours it; show, hide and
// reportNewNodesComplete are there for whatever wants to use the panel.
#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eg {
class MeshRenderer;
class TextMesh;
}  // namespace eg

class ProgressMeter : public eg::Component {
public:
  static constexpr float kHiddenY = 0.25f;
  // Sections past this many turn the right disc complete.
  static constexpr int kSectionsForTheNextLevel = 4;

  eg::TextMesh* tmCurrentLevel = nullptr;
  eg::TextMesh* tmNextLevel = nullptr;
  eg::MeshRenderer* leftDisk = nullptr;
  eg::MeshRenderer* rightDisk = nullptr;
  std::vector<eg::MeshRenderer*> ticks;  // left to right
  eg::Color incompleteColor{0.6f, 0.6f, 0.6f, 1};
  eg::Color completeColor{0.22f, 0.5f, 0.16f, 1};
  float notchProgressMeterY = 0.203f;

  static inline ProgressMeter* staticRef = nullptr;

  // Recolours the ticks and the right disc from AppState.currentLevelSectionsCompleted.
  void reportNewNodesComplete();
  void show(float delayTime);
  void hide(float delayTime);

  eg::Routine showRoutine(float delayTime);
  eg::Routine hideRoutine(float delayTime);

  void onCreate() override;
  void onDestroy() override;
  void onStart() override;

private:
  void setY(float y);
};
