#include "engine/core/time.h"

#include <cmath>

#include "engine/core/log.h"

namespace eg {

void Time::setFixedDeltaTime(float s) {
  // A zero, negative or NaN step would stall or flood the loop.
  if (!(s > 0.0f) || !std::isfinite(s)) {
    log::warn("Physics step length must be positive; keeping the previous one");
    return;
  }
  fixedDeltaTime_ = s;
}

void Time::reset() {
  deltaTime_ = unscaledDeltaTime_ = loopSeconds_ = 0;
  timeScale_ = 1;
  fixedDeltaTime_ = kDefaultStep;
  time_ = unscaledTime_ = fixedTime_ = 0;
  frameCount_ = 0;
  targetFrameRate_ = 60;
  inPhysicsStep_ = false;
}

}  // namespace eg
