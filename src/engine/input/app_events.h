// What the window and the system tell the running app: quit, minimise and
// restore, going to the background and back. Minimised or in the
// background, the engine is paused (time stands still, components get
// onPause); back in view it resumes. Every other event goes on to the
// current Input (fingers, typing). Pause and resume go on the current
// Input's tape when it records; while it replays, being away pauses
// nothing (the replay's loop waits, and pauses where the run paused).
#pragma once
#include "engine/core/engine.h"
#include "engine/platform/platform_events.h"

namespace eg {

class AppEvents {
public:
  explicit AppEvents(Engine& engine) : engine_(engine) {}
  // Leaves the engine running if it was paused for being away.
  ~AppEvents();
  AppEvents(const AppEvents&) = delete;
  AppEvents& operator=(const AppEvents&) = delete;

  // Handles one event; false when the app should end (window closed, quit).
  bool handle(const platform::Event& event);
  // Minimised or in the background.
  bool away() const { return away_; }

private:
  void setAway(bool away);
  Engine& engine_;
  bool away_ = false;
};

}  // namespace eg
