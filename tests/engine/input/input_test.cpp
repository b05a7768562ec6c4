// The primary finger: one leads until it lifts, the mouse only while no
// touch leads; taps that fit in one frame; injected fingers on the same path.
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "engine/render/screen.h"
#include "support/headless.h"

namespace eg::test {
namespace {

using Type = platform::Event::Type;
using platform::Event;

struct InputTest : ::testing::Test {
  InputTest() { Screen::reset(); }
  Headless h;
  Input input{h.world};
  const FingerState& f = Input::finger();

  // Runs one frame and returns what the finger did in it.
  FingerState frame() {
    h.frames(1);
    return f;
  }
};

TEST_F(InputTest, InACappedViewPositionsCountFromTheViewsLeftEdge) {
  Screen::setMaxAspect(3.0f / 4.0f);
  Screen::setSize(1280, 720);  // the view: 540 x 720 from x = 370
  input.handleEvent(Event::touch(Type::pointerDown, 1, {640, 360}));
  EXPECT_EQ(frame().position, Vec2(270, 360));
  Screen::reset();
}

TEST_F(InputTest, ATouchLeadsAndTheMouseWaits) {
  input.handleEvent(Event::touch(Type::pointerDown, 1, {270, 240}));
  input.handleEvent(Event::mouse(Type::pointerDown, {10, 10}));
  FingerState s = frame();
  EXPECT_TRUE(s.wentDown);
  EXPECT_EQ(s.position, Vec2(270, 240));
  input.handleEvent(Event::mouse(Type::pointerMove, {20, 20}));
  input.handleEvent(Event::mouse(Type::pointerUp, {20, 20}));
  input.handleEvent(Event::touch(Type::pointerMove, 1, {405, 240}));
  s = frame();
  EXPECT_TRUE(s.held);
  EXPECT_EQ(s.position, Vec2(405, 240));
  input.handleEvent(Event::touch(Type::pointerUp, 1, {405, 240}));
  EXPECT_TRUE(frame().wentUp);
  EXPECT_FALSE(frame().held);
}

TEST_F(InputTest, TheHeldMouseLeadsAndTouchesWait) {
  input.handleEvent(Event::mouse(Type::pointerDown, {100, 200}));
  input.handleEvent(Event::touch(Type::pointerDown, 1, {5, 5}));
  EXPECT_TRUE(frame().wentDown);
  input.handleEvent(Event::touch(Type::pointerUp, 1, {5, 5}));
  FingerState s = frame();
  EXPECT_TRUE(s.held);  // the touch's lift is not the mouse's
  EXPECT_EQ(s.position, Vec2(100, 200));
  input.handleEvent(Event::mouse(Type::pointerDown, {100, 200}));  // already down: nothing
  input.handleEvent(Event::mouse(Type::pointerUp, {100, 200}));
  EXPECT_TRUE(frame().wentUp);
}

TEST_F(InputTest, OnlyThePrimaryFingerCounts) {
  input.handleEvent(Event::touch(Type::pointerDown, 1, {54, 96}));
  input.handleEvent(Event::touch(Type::pointerDown, 2, {486, 864}));
  EXPECT_EQ(frame().position, Vec2(54, 96));
  input.handleEvent(Event::touch(Type::pointerMove, 2, {432, 768}));
  input.handleEvent(Event::touch(Type::pointerUp, 2, {486, 864}));
  FingerState s = frame();
  EXPECT_TRUE(s.held);
  EXPECT_FALSE(s.wentUp);
  EXPECT_EQ(s.position, Vec2(54, 96));
  input.handleEvent(Event::touch(Type::pointerUp, 1, {54, 96}));
  EXPECT_TRUE(frame().wentUp);
}

TEST_F(InputTest, ATapInsideOneFrameIsDownThenUp) {
  input.injectDown({10, 20});
  input.injectMove({30, 20});
  input.injectUp({30, 20});
  input.injectDown({50, 60});
  FingerState s = frame();
  EXPECT_TRUE(s.wentDown);
  EXPECT_FALSE(s.wentUp);
  EXPECT_EQ(s.position, Vec2(30, 20));  // moves before the next change still count
  s = frame();
  EXPECT_TRUE(s.wentUp);
  EXPECT_FALSE(s.wentDown);
  s = frame();
  EXPECT_TRUE(s.wentDown);
  EXPECT_EQ(s.position, Vec2(50, 60));
  // A second down while held changes nothing.
  input.injectDown({70, 70});
  s = frame();
  EXPECT_FALSE(s.wentDown);
  EXPECT_TRUE(s.held);
}

TEST(ScreenDensityTest, DesktopSwingsAsFarAsTheReferencePhone) {
  Screen::reset();
  // A finger at the right edge swings the gun 86.4 degrees at any window width.
  for (int width : {1080, 540, 720}) {
    Screen::setSize(width, width * 16 / 9);
    EXPECT_NEAR((width - width / 2.0f) * Screen::dpi() * 0.0004f, 86.4f, 1e-3f) << width;
  }
  Screen::setSize(540, 960);
  EXPECT_FLOAT_EQ(Screen::dpi(), 800);
  Screen::setNativeDpi(480);
  EXPECT_FLOAT_EQ(Screen::dpi(), 480);
  Screen::setDpiOverride(160);
  EXPECT_FLOAT_EQ(Screen::dpi(), 160);
  Screen::reset();
  EXPECT_FLOAT_EQ(Screen::dpi(), 800);
}

}  // namespace
}  // namespace eg::test
