// Frame and physics timing. The engine's loop writes it; everything reads it.
//
// Physics makes 120 steps per real second at every time scale when the step
// is set to timeScale / 120 s of game time (see setTimeScaleKeepingStepRate).
// Frames come at the display's pace; a headless run uses fixed 1/60 s frames.
#pragma once
#include <cstdint>

namespace eg {

class Time {
public:
  // Scaled seconds of the current frame (inside a physics step: the step length).
  static float deltaTime() { return inPhysicsStep_ ? fixedDeltaTime_ : deltaTime_; }
  // Real seconds of the current frame, unaffected by the time scale.
  static float unscaledDeltaTime() { return unscaledDeltaTime_; }
  // What the loop handed the current frame, before clamping and even while
  // paused: what a replay hands that frame again.
  static float loopSeconds() { return loopSeconds_; }
  // Scaled and real seconds since the engine started.
  static double time() { return time_; }
  static double unscaledTime() { return unscaledTime_; }
  static float timeScale() { return timeScale_; }
  static void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  // Length of one physics step in scaled seconds.
  static float fixedDeltaTime() { return fixedDeltaTime_; }
  static void setFixedDeltaTime(float s);
  // Frames started since the engine started.
  static uint64_t frameCount() { return frameCount_; }
  static int targetFrameRate() { return targetFrameRate_; }
  static void setTargetFrameRate(int fps) { targetFrameRate_ = fps > 0 ? fps : 60; }
  static bool inPhysicsStep() { return inPhysicsStep_; }

  static constexpr float kStepsPerRealSecond = 120.0f;
  static constexpr float kDefaultStep = 1.0f / 120.0f;

  // Back to the values of a fresh process (tests).
  static void reset();

private:
  friend class Engine;
  static inline float deltaTime_ = 0, unscaledDeltaTime_ = 0, loopSeconds_ = 0, timeScale_ = 1;
  static inline float fixedDeltaTime_ = kDefaultStep;
  static inline double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0;
  static inline uint64_t frameCount_ = 0;
  static inline int targetFrameRate_ = 60;
  static inline bool inPhysicsStep_ = false;
};

}  // namespace eg
