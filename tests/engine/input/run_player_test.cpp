// Recording through Input and playing back with RunPlayer: frame by frame
// the game reads the same finger, text, time and pauses, whether the input
// came from the window between frames or was injected during a frame; and
// while replaying, live input goes nowhere.
#include "engine/input/run_player.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/component.h"
#include "engine/core/time.h"
#include "engine/input/app_events.h"
#include "engine/input/screen_keyboard.h"
#include "engine/render/screen.h"
#include "support/headless.h"

namespace eg::test {
namespace {

// Injects like the autoplay bot: during its frame, read in the next one.
struct InjectingFinger : Component {
  void onFrame() override {
    const uint64_t f = Time::frameCount();
    if (f == 3) Input::current()->injectDown({100, 200});
    if (f > 3 && f < 9) Input::current()->injectMove({100.0f + 7.5f * f, 200});
    if (f == 9) Input::current()->injectUp({160, 200});
  }
};

using platform::Event;
using Type = platform::Event::Type;

// What the game read in each frame, as one line.
std::string traceLine(const Engine& engine) {
  const FingerState& f = Input::finger();
  std::ostringstream line;
  line << Time::frameCount() << " t=" << Time::time() << " paused=" << engine.paused() << " held=" << f.held
       << " down=" << f.wentDown << " up=" << f.wentUp << " at=" << f.position.x << "," << f.position.y
       << " text=" << ScreenKeyboard::instance().text() << " view=" << Screen::width() << "x" << Screen::height()
       << " window=" << Screen::targetWidth() << "x" << Screen::targetHeight();
  return line.str();
}

struct World1 {
  World1() {
    Screen::reset();
    Screen::setMaxAspect(0.75f);  // a portrait view in a landscape window
    ScreenKeyboard::open("");
    h.world.createNode("Finger").add<InjectingFinger>();
  }
  ~World1() { ScreenKeyboard::instance().close(); }
  Headless h;
  Input input{h.world};
};

TEST(RunPlayer, PlaysBackWhatTheGameReadFrameByFrame) {
  RunFile run;
  std::vector<std::string> recorded;
  {
    World1 w;
    RunTape tape;
    w.input.recordTo(&tape);
    AppEvents events(w.h.engine);
    // Uneven steps, window input between frames, a minimise and a resize.
    const float steps[] = {0.016f, 0.018f, 0.033f, 0.012f, 0.25f,  0.016f, 0.017f, 0.015f,
                           0.02f,  0.016f, 0.016f, 0.019f, 0.016f, 0.016f, 0.016f};
    for (int i = 0; i < static_cast<int>(std::size(steps)); ++i) {
      if (i == 1) events.handle(Event::typed("ab"));
      if (i == 5) events.handle(Event::of(Type::away));
      if (i == 7) events.handle(Event::of(Type::back));
      if (i == 11) Screen::setSize(1600, 900);
      if (i == 12) events.handle(Event::mouse(Type::pointerDown, {30, 40}));
      if (i == 13) events.handle(Event::mouse(Type::pointerUp, {30, 40}));
      w.h.engine.frame(steps[i]);
      recorded.push_back(traceLine(w.h.engine));
    }
    const RunFileRead read = readRunFile(writeRunFile(RunHeader{"v", 0, {}, {540, 960, 0}, "", {}}, tape), "v");
    ASSERT_TRUE(read.ok()) << read.error;
    run = read.run;
  }
  ASSERT_EQ(run.frames, recorded.size());

  World1 w;
  RunPlayer::applyScreen(run.header.screen);
  RunPlayer player(run, w.h.engine, w.input);
  std::vector<std::string> replayed;
  while (!player.finished()) {
    // Live input during a replay goes nowhere.
    w.input.handleEvent(Event::typed("x"));
    w.input.injectDown({1, 1});
    player.playFrame();
    replayed.push_back(traceLine(w.h.engine));
  }
  EXPECT_EQ(replayed, recorded);
  EXPECT_FALSE(player.endedEarly());
}

TEST(RunPlayer, BeingAwayDuringAReplayHoldsItWithoutPausingTheGame) {
  World1 w;
  w.input.setReplaying(true);
  AppEvents events(w.h.engine);
  events.handle(Event::of(Type::away));
  EXPECT_TRUE(events.away());
  EXPECT_FALSE(w.h.engine.paused());  // the run pauses where it paused, not here
}

}  // namespace
}  // namespace eg::test
