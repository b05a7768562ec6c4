// The primary finger: one press per real press, whatever SDL copies; taps
// that fit in one frame; injected fingers on the same path.
#include "engine/input/input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/render/screen.h"
#include "support/headless.h"

namespace eg::test {
namespace {

SDL_Event mouseButton(bool down, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event touch(Uint32 type, float x, float y, SDL_FingerID finger = 1,
                SDL_TouchID device = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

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
  input.handleEvent(touch(SDL_FINGERDOWN, 0.5f, 0.5f));
  EXPECT_EQ(frame().position, Vec2(270, 360));
  Screen::reset();
}

TEST_F(InputTest, TouchAndItsMouseCopyCountOnce) {
  // A touch at the middle of the screen, and the mouse events SDL makes from it.
  input.handleEvent(touch(SDL_FINGERDOWN, 0.5f, 0.25f));
  input.handleEvent(mouseButton(true, 270, 240, SDL_TOUCH_MOUSEID));
  FingerState s = frame();
  EXPECT_TRUE(s.wentDown);
  EXPECT_TRUE(s.held);
  EXPECT_EQ(s.position, Vec2(270, 240));  // pixels of the 540 x 960 screen
  EXPECT_FALSE(frame().wentDown);
  input.handleEvent(touch(SDL_FINGERMOTION, 0.75f, 0.25f));
  input.handleEvent(touch(SDL_FINGERUP, 0.75f, 0.25f));
  input.handleEvent(mouseButton(false, 405, 240, SDL_TOUCH_MOUSEID));
  s = frame();
  EXPECT_TRUE(s.wentUp);
  EXPECT_FALSE(s.held);
  EXPECT_EQ(s.position.x, 405);
  s = frame();
  EXPECT_FALSE(s.wentUp || s.wentDown || s.held);
}

TEST_F(InputTest, MouseAndItsTouchCopyCountOnce) {
  input.handleEvent(mouseButton(true, 100, 200));
  input.handleEvent(touch(SDL_FINGERDOWN, 0.2f, 0.2f, 1, SDL_MOUSE_TOUCHID));
  EXPECT_TRUE(frame().wentDown);
  input.handleEvent(touch(SDL_FINGERUP, 0.2f, 0.2f, 1, SDL_MOUSE_TOUCHID));
  EXPECT_TRUE(frame().held);  // the copy's lift is not the mouse's
  input.handleEvent(mouseButton(false, 100, 200));
  EXPECT_TRUE(frame().wentUp);
  // Other buttons are no finger.
  SDL_Event right = mouseButton(true, 1, 1);
  right.button.button = SDL_BUTTON_RIGHT;
  input.handleEvent(right);
  EXPECT_FALSE(frame().wentDown);
}

TEST_F(InputTest, OnlyThePrimaryFingerCounts) {
  input.handleEvent(touch(SDL_FINGERDOWN, 0.1f, 0.1f, 1));
  input.handleEvent(touch(SDL_FINGERDOWN, 0.9f, 0.9f, 2));
  input.handleEvent(mouseButton(true, 500, 900));
  EXPECT_EQ(frame().position, Vec2(54, 96));
  input.handleEvent(touch(SDL_FINGERMOTION, 0.8f, 0.8f, 2));
  input.handleEvent(touch(SDL_FINGERUP, 0.9f, 0.9f, 2));
  FingerState s = frame();
  EXPECT_TRUE(s.held);
  EXPECT_FALSE(s.wentUp);
  EXPECT_EQ(s.position, Vec2(54, 96));
  input.handleEvent(touch(SDL_FINGERUP, 0.1f, 0.1f, 1));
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
