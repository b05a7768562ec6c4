// Window and app events: away pauses, back resumes, closing ends the run.
#include "engine/input/app_events.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "support/headless.h"

namespace eg::test {
namespace {

// Keeps each onPause call in order, so a test can tell a repeated call from a single one.
struct PauseRecorder : Component {
  std::vector<bool> calls;
  void onPause(bool paused) override { calls.push_back(paused); }
};

using Type = platform::Event::Type;
using platform::Event;

TEST(AppEventsTest, MinimiseAndBackgroundPauseUntilBackInView) {
  Headless h;
  auto& rec = h.world.createNode("Recorder").add<PauseRecorder>();
  AppEvents events(h.engine);
  h.frames(1);
  EXPECT_TRUE(events.handle(Event::of(Type::away)));
  EXPECT_TRUE(h.engine.paused());
  EXPECT_TRUE(events.away());
  const double before = Time::time();
  h.frames(30);
  // Exact equality, as even one small step in those 30 frames would move the clock.
  EXPECT_EQ(Time::time(), before);  // time stands still
  EXPECT_TRUE(events.handle(Event::of(Type::back)));
  EXPECT_FALSE(h.engine.paused());
  h.frames(1);
  EXPECT_GT(Time::time(), before);

  events.handle(Event::of(Type::away));
  events.handle(Event::of(Type::away));  // once is enough
  EXPECT_TRUE(h.engine.paused());
  events.handle(Event::of(Type::back));
  EXPECT_FALSE(h.engine.paused());
  // Five events went in but only four calls came out: the second away in a row adds none.
  EXPECT_EQ(rec.calls, (std::vector<bool>{true, false, true, false}));
}

TEST(AppEventsTest, ClosingEndsTheRunAndLeavingResumes) {
  Headless h;
  {
    // The inner scope destroys AppEvents while the app is still away; its end must lift the pause,
    // or the engine would stay paused with nobody left to resume it.
    AppEvents events(h.engine);
    // A false result tells the caller to stop running; other events, such as submit, return true.
    EXPECT_FALSE(events.handle(Event::of(Type::quit)));
    EXPECT_TRUE(events.handle(Event::of(Type::submit)));
    events.handle(Event::of(Type::away));
  }
  EXPECT_FALSE(h.engine.paused());
}

TEST(AppEventsTest, OtherEventsReachTheFinger) {
  Headless h;
  Input input(h.world);
  AppEvents events(h.engine);
  EXPECT_TRUE(events.handle(Event::mouse(Type::pointerDown, {12, 34})));
  // The finger's state changes when a frame runs, so the press is read only after one.
  h.frames(1);
  EXPECT_TRUE(Input::finger().wentDown);
  EXPECT_EQ(Input::finger().position, Vec2(12, 34));
}

}  // namespace
}  // namespace eg::test
