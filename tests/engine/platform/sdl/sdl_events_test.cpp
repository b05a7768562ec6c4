// SDL events into the engine's: copies the system makes of touches and of
// the mouse are dropped, positions become drawable pixels, life events and
// keys get their meaning, the rest is left out.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/platform/sdl/sdl_backend.h"

namespace eg::platform {
namespace {

using Type = Event::Type;

// A window of 540 x 960 points drawn at twice the pixels.
const PointerScale kScale{Vec2(2), Vec2(1080, 1920)};

// Builds a press or a release, as type says, at a position in window points. The default which of
// 0 is an ordinary mouse; passing SDL_TOUCH_MOUSEID marks a copy of a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// Unlike the mouse, x and y are fractions of the window from 0 to 1. The default device just has
// to differ from SDL_MOUSE_TOUCHID, which marks a copy of the mouse.
SDL_Event touch(Uint32 type, float x, float y, SDL_FingerID finger = 1, SDL_TouchID device = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event ofType(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

// Window events share one SDL type, and what happened is in a second field, so translate has to
// look at both.
SDL_Event window(Uint8 what) {
  SDL_Event e = ofType(SDL_WINDOWEVENT);
  e.window.event = what;
  return e;
}

SDL_Event key(SDL_Keycode k) {
  SDL_Event e = ofType(SDL_KEYDOWN);
  e.key.keysym.sym = k;
  return e;
}

TEST(SdlEvents, PointersInDrawablePixelsWithoutTheSystemsCopies) {
  // Mouse points are multiplied by the scale: 100 x 2 = 200 and 200 x 2 = 400.
  auto down = translate(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200), kScale);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->type, Type::pointerDown);
  EXPECT_EQ(down->pointer, Event::Pointer::mouse);
  EXPECT_EQ(down->position, Vec2(200, 400));
  EXPECT_EQ(translate(mouseButton(SDL_MOUSEBUTTONUP, 1, 1), kScale)->type, Type::pointerUp);
  EXPECT_EQ(translate(mouseMotion(3, 4), kScale)->position, Vec2(6, 8));

  // Touch fractions are multiplied by the drawable size instead: 0.5 x 1080 = 540 and 0.25 x 1920
  // = 480. Doubling them as if they were points would give 1, 0.5.
  auto finger = translate(touch(SDL_FINGERDOWN, 0.5f, 0.25f, 9), kScale);
  ASSERT_TRUE(finger);
  EXPECT_EQ(finger->pointer, Event::Pointer::touch);
  EXPECT_EQ(finger->finger, 9);
  EXPECT_EQ(finger->position, Vec2(540, 480));
  EXPECT_EQ(translate(touch(SDL_FINGERMOTION, 0, 0), kScale)->type, Type::pointerMove);
  EXPECT_EQ(translate(touch(SDL_FINGERUP, 0, 0), kScale)->type, Type::pointerUp);

  // Passing on the system's copies would make one press arrive twice. The other rows are events
  // translate answers with an empty optional.
  const struct {
    const char* what;
    SDL_Event event;
  } dropped[] = {
      {"mouse copy of a touch", mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID)},
      {"mouse motion copy of a touch", mouseMotion(1, 1, SDL_TOUCH_MOUSEID)},
      {"touch copy of the mouse", touch(SDL_FINGERDOWN, 0.2f, 0.2f, 1, SDL_MOUSE_TOUCHID)},
      {"right button", mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, 0, SDL_BUTTON_RIGHT)},
      {"resize", window(SDL_WINDOWEVENT_RESIZED)},
      {"other key", key(SDLK_a)},
  };
  for (const auto& d : dropped) EXPECT_FALSE(translate(d.event, kScale)) << d.what;
}

TEST(SdlEvents, LifeEventsAndKeysGetTheirMeaning) {
  // The WILL and DID events of one change map to the same type, so a receiver can get away or back
  // twice in a row and has to cope with the repeat.
  const struct {
    SDL_Event event;
    Type type;
  } cases[] = {
      {ofType(SDL_QUIT), Type::quit},
      {ofType(SDL_APP_TERMINATING), Type::quit},
      {window(SDL_WINDOWEVENT_CLOSE), Type::quit},
      {window(SDL_WINDOWEVENT_MINIMIZED), Type::away},
      {ofType(SDL_APP_WILLENTERBACKGROUND), Type::away},
      {ofType(SDL_APP_DIDENTERBACKGROUND), Type::away},
      {window(SDL_WINDOWEVENT_RESTORED), Type::back},
      {ofType(SDL_APP_WILLENTERFOREGROUND), Type::back},
      {ofType(SDL_APP_DIDENTERFOREGROUND), Type::back},
      {key(SDLK_BACKSPACE), Type::backspace},
      {key(SDLK_RETURN), Type::submit},
      {key(SDLK_KP_ENTER), Type::submit},
  };
  for (const auto& c : cases) {
    const auto e = translate(c.event, kScale);
    // Stops before the dereference below, which needs a value.
    ASSERT_TRUE(e) << c.event.type;
    EXPECT_EQ(e->type, c.type) << c.event.type;
  }
  SDL_Event text = ofType(SDL_TEXTINPUT);
  // One letter in two UTF-8 bytes, which must come through together. strncpy fills the rest of its
  // range with zeros, so the text is terminated.
  std::strncpy(text.text.text, "\xc3\xa9", sizeof text.text.text - 1);  // é
  EXPECT_EQ(translate(text, kScale)->text, "\xc3\xa9");
}

}  // namespace
}  // namespace eg::platform
