// The frame loop. One frame, in order:
//   input (systems' beginFrame);
//   the physics steps due: each runs every active component's onPhysicsStep,
//     then the physics system's step (which delivers contact and trigger
//     begin events), then routines waiting for a physics step;
//   every active component's onFrame;
//   routines whose wait is over;
//   deferred destroys and scene loads;
//   systems' endFrame (drawing, audio).
// Physics steps come from an accumulator of scaled time with capped
// catch-up; a headless run uses fixed 1/60 s frames, so it is a pure
// function of its seed and inputs.
#pragma once
#include "engine/core/world.h"

namespace eg {

class Engine {
public:
  static constexpr float kHeadlessFrame = 1.0f / 60.0f;
  // Longest real frame the loop accounts for; a longer hitch is clipped so
  // the physics never tries to catch up with seconds of backlog.
  static constexpr float kMaxFrame = 0.1f;

  explicit Engine(World& world) : world_(world) {}

  // Runs one frame that took `realSeconds` of real time.
  void frame(float realSeconds);
  // Runs `frames` fixed frames of 1/60 s; stops early on quit().
  void runHeadless(int frames);

  // Paused (the app away, or the world asking for it, World::requestPause):
  // time stands still, no steps run; components get onPause. Input and
  // drawing go on, so a pause screen can be pressed.
  void setPaused(bool paused);
  bool paused() const { return paused_; }
  void quit() { quitting_ = true; }
  bool quitting() const { return quitting_; }
  uint64_t physicsStepsRun() const { return physicsSteps_; }
  World& world() { return world_; }

private:
  void physicsSteps();
  // Brings paused_ in line with its two causes, telling the components.
  void syncPause();
  World& world_;
  bool away_ = false;
  bool paused_ = false;
  bool quitting_ = false;
  uint64_t physicsSteps_ = 0;
};

}  // namespace eg
