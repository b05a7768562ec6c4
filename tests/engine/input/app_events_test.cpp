// Window and app events: away pauses, back resumes, closing ends the run.
#include "engine/input/app_events.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "support/headless.h"

namespace eg::test {
namespace {

struct PauseRecorder : Component {
  std::vector<bool> calls;
  void onPause(bool paused) override { calls.push_back(paused); }
};

SDL_Event windowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

SDL_Event appEvent(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

TEST(AppEventsTest, MinimiseAndBackgroundPauseUntilBackInView) {
  Headless h;
  auto& rec = h.world.createNode("Recorder").add<PauseRecorder>();
  AppEvents events(h.engine);
  h.frames(1);
  EXPECT_TRUE(events.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED)));
  EXPECT_TRUE(h.engine.paused());
  EXPECT_TRUE(events.away());
  const double before = Time::time();
  h.frames(30);
  EXPECT_EQ(Time::time(), before);  // time stands still
  EXPECT_TRUE(events.handle(windowEvent(SDL_WINDOWEVENT_RESTORED)));
  EXPECT_FALSE(h.engine.paused());
  h.frames(1);
  EXPECT_GT(Time::time(), before);

  events.handle(appEvent(SDL_APP_WILLENTERBACKGROUND));
  events.handle(appEvent(SDL_APP_DIDENTERBACKGROUND));  // once is enough
  EXPECT_TRUE(h.engine.paused());
  events.handle(appEvent(SDL_APP_DIDENTERFOREGROUND));
  EXPECT_FALSE(h.engine.paused());
  EXPECT_EQ(rec.calls, (std::vector<bool>{true, false, true, false}));
}

TEST(AppEventsTest, ClosingEndsTheRunAndLeavingResumes) {
  Headless h;
  {
    AppEvents events(h.engine);
    EXPECT_FALSE(events.handle(appEvent(SDL_QUIT)));
    EXPECT_FALSE(events.handle(windowEvent(SDL_WINDOWEVENT_CLOSE)));
    EXPECT_TRUE(events.handle(windowEvent(SDL_WINDOWEVENT_RESIZED)));
    events.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
  }
  EXPECT_FALSE(h.engine.paused());
}

TEST(AppEventsTest, OtherEventsReachTheFinger) {
  Headless h;
  Input input(h.world);
  AppEvents events(h.engine);
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 12;
  down.button.y = 34;
  EXPECT_TRUE(events.handle(down));
  h.frames(1);
  EXPECT_TRUE(Input::finger().wentDown);
  EXPECT_EQ(Input::finger().position, Vec2(12, 34));
}

}  // namespace
}  // namespace eg::test
