// Window and app life events.
#include "engine/input/app_events.h"

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace eg {

AppEvents::~AppEvents() { setAway(false); }

void AppEvents::setAway(bool away) {
  if (away == away_) return;
  away_ = away;
  Input* input = Input::current();
  // A replay pauses where its run paused, not where its window hides.
  if (input && input->replaying()) return;
  if (input && input->tape()) input->tape()->signal(away ? RunEvent::Kind::pause : RunEvent::Kind::resume);
  engine_.setPaused(away);
  log::info(away ? "Paused: the app is out of view" : "Resumed: the app is back in view");
}

bool AppEvents::handle(const platform::Event& e) {
  using Type = platform::Event::Type;
  switch (e.type) {
    case Type::quit: return false;
    case Type::away: setAway(true); return true;
    case Type::back: setAway(false); return true;
    default:
      if (Input* input = Input::current()) input->handleEvent(e);
      return true;
  }
}

}  // namespace eg
