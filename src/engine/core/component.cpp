/*
 * Turns changes of a component's own switch, its node's state and its destruction into single
 * enable and disable callbacks, and passes its routines to the world's scheduler.
 */
#include "engine/core/component.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eg {

void Component::setEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  updateActive();
}

void Component::updateActive() {
  const bool now = enabled_ && !destroyed_ && node_->activeInHierarchy();
  if (now == active_) return;
  // Set before the callbacks, so onEnable can already start routines while onDisable is refused
  // new ones.
  active_ = now;
  if (now) {
    onEnable();
    if (!started_) world().queueStart(this);
  } else {
    // Routines end for good when their node goes inactive or away.
    if (!node_->activeInHierarchy()) world().routines().stopAll(this);
    onDisable();
  }
}

RoutineId Component::startRoutine(Routine r) {
  if (!active_) {
    log::warn("Routine not started: " + node_->name() + " is inactive");
    return {};
  }
  return world().routines().start(this, std::move(r));
}

void Component::stopRoutine(RoutineId id) { world().routines().stop(id); }

void Component::stopAllRoutines() { world().routines().stopAll(this); }

}  // namespace eg
