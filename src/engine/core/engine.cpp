#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/time.h"

namespace eg {

void Engine::frame(float realSeconds) {
  // Counted before input, so a routine started by a press waits for the
  // next frame like any other, not only for this frame's routine pass.
  if (!paused_) ++Time::frameCount_;
  Time::loopSeconds_ = realSeconds;
  for (auto* s : world_.systems()) s->beginFrame();
  syncPause();  // a press may have paused or resumed
  if (!paused_) {
    const float real = std::clamp(realSeconds, 0.0f, kMaxFrame);
    Time::unscaledDeltaTime_ = real;
    Time::deltaTime_ = real * Time::timeScale_;
    Time::unscaledTime_ += real;
    Time::time_ += Time::deltaTime_;
    physicsSteps();
    world_.frameComponents();
    world_.routines().resumeDue();
  }
  world_.endOfFrame();
  for (auto* s : world_.systems()) s->endFrame();
}

void Engine::physicsSteps() {
  // The epsilon keeps rounding in the accumulated time from dropping a step.
  constexpr double kEpsilon = 1e-7;
  while (Time::fixedTime_ + Time::fixedDeltaTime_ <= Time::time_ + kEpsilon) {
    Time::fixedTime_ += Time::fixedDeltaTime_;
    Time::inPhysicsStep_ = true;
    world_.physicsStepComponents();
    for (auto* s : world_.systems()) s->physicsStep(Time::fixedDeltaTime_);
    Time::inPhysicsStep_ = false;
    world_.routines().resumeAfterPhysicsStep();
    ++physicsSteps_;
  }
}

void Engine::runHeadless(int frames) {
  for (int i = 0; i < frames && !quitting_; ++i) frame(kHeadlessFrame);
}

void Engine::setPaused(bool paused) {
  away_ = paused;
  syncPause();
}

void Engine::syncPause() {
  const bool paused = away_ || world_.pauseRequested();
  if (paused_ == paused) return;
  paused_ = paused;
  world_.pauseChanged(paused);
}

}  // namespace eg
