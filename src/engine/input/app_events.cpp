// Window and app life events.
#include "engine/input/app_events.h"

#include <SDL2/SDL.h>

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

bool AppEvents::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      return false;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      setAway(true);
      return true;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      setAway(false);
      return true;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) setAway(true);
      else if (e.window.event == SDL_WINDOWEVENT_RESTORED) setAway(false);
      else if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
      return true;
    default:
      if (Input* input = Input::current()) input->handleEvent(e);
      return true;
  }
}

}  // namespace eg
