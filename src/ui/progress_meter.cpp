// The level-progress panel's colours and slides.
#include "ui/progress_meter.h"

#include <string>

#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "state/app_state.h"
#include "ui/button_support.h"

using ui_support::colour;

void ProgressMeter::onCreate() { staticRef = this; }

void ProgressMeter::onDestroy() {
  // Clears the pointer only if it still names this panel; another panel created since then keeps
  // its place.
  if (staticRef == this) staticRef = nullptr;
}

void ProgressMeter::onStart() {
  staticRef = this;
  // Hidden from the start, so the panel stays out of view until a show routine moves it.
  setY(kHiddenY);
  const int level = AppState::getCurrentLevelNumber();
  EG_ASSERT(tmCurrentLevel && tmNextLevel);
  tmCurrentLevel->setText(std::to_string(level));
  tmNextLevel->setText(std::to_string(level + 1));
  tmNextLevel->setColor(eg::Color::white());
  colour(leftDisk, completeColor);
  colour(rightDisk, incompleteColor);
  for (eg::MeshRenderer* tick : ticks) colour(tick, incompleteColor);
}

void ProgressMeter::reportNewNodesComplete() {
  const int done = AppState::currentLevelSectionsCompleted;
  // Ticks beyond the count keep their colour: a panel is never set back.
  for (int i = 0; i < done && i < static_cast<int>(ticks.size()); ++i) colour(ticks[i], completeColor);
  // The comparison is strict: 4 completed sections leave the right disc as it is, and the 5th
  // turns it.
  if (done > kSectionsForTheNextLevel) {
    tmNextLevel->setColor(eg::Color::black());
    colour(rightDisk, completeColor);
  }
}

void ProgressMeter::show(float delayTime) { startRoutine(showRoutine(delayTime)); }
void ProgressMeter::hide(float delayTime) { startRoutine(hideRoutine(delayTime)); }

// Changes the height only; x and z stay as the scene placed them.
void ProgressMeter::setY(float y) {
  eg::Vec3 p = node().localPosition();
  p.y = y;
  node().setLocalPosition(p);
}

eg::Routine ProgressMeter::showRoutine(float delayTime) {
  // Put at the hidden height before the delay, so each showing slides the full way even if the
  // panel was already in view.
  setY(kHiddenY);
  co_await eg::WaitSeconds{delayTime};
  const float final = notchProgressMeterY;
  float remaining = kHiddenY - final;
  // The gap to the goal shrinks by 5% a frame. From 0.25 to 0.203 it starts at 0.047 and takes
  // about 89 frames to drop to 0.0005, where the panel stops just short of the goal.
  while (remaining > 0.0005f) {
    setY(final + remaining);
    remaining *= 0.95f;
    co_await eg::WaitFrame{};
  }
}

eg::Routine ProgressMeter::hideRoutine(float delayTime) {
  co_await eg::WaitSeconds{delayTime};
  const float final = kHiddenY;
  // Measured after the delay from where the panel then is, so a partly shown panel leaves without
  // a jump. One already at the hidden height has a gap of 0 and skips the loop.
  float remaining = final - node().localPosition().y;
  while (remaining > 0.0005f) {
    setY(final - remaining);
    remaining *= 0.95f;
    co_await eg::WaitFrame{};
  }
}
