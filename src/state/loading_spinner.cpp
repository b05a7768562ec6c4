#include "state/loading_spinner.h"

#include "engine/core/time.h"

void LoadingSpinner::onFrame() {
  elapsedTime += eg::Time::deltaTime();
  if (elapsedTime > 0.1f) {
    elapsedTime = 0;  // restart, not reduce: the jump lands on a frame, not on a clock
    node().setLocalEulerAngles({0, 0, static_cast<float>(step) * 30.0f});
    step = (step + 1) % 12;
  }
}
