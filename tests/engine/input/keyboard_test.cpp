// The on-screen keyboard: open with a text, type into it, close it.
#include "engine/input/screen_keyboard.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/input/input.h"
#include "support/headless.h"

namespace eg::test {
namespace {

SDL_Event text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  return e;
}

SDL_Event key(SDL_Keycode k) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = k;
  return e;
}

TEST(ScreenKeyboardTest, TypesIntoTheOpenKeyboardOnly) {
  Headless h;
  Input input(h.world);
  EXPECT_TRUE(ScreenKeyboard::supported());
  ScreenKeyboard& kb = ScreenKeyboard::open("Ann");
  EXPECT_TRUE(kb.active());
  EXPECT_EQ(kb.text(), "Ann");

  input.handleEvent(text("a"));
  input.handleEvent(text("\xc3\xa9"));  // é, two bytes
  EXPECT_EQ(kb.text(), "Anna\xc3\xa9");
  input.handleEvent(key(SDLK_BACKSPACE));  // removes the whole é
  EXPECT_EQ(kb.text(), "Anna");
  EXPECT_FALSE(kb.done());
  input.handleEvent(key(SDLK_RETURN));
  EXPECT_TRUE(kb.done());

  kb.setActive(false);
  input.handleEvent(text("x"));
  input.handleEvent(key(SDLK_BACKSPACE));
  EXPECT_EQ(kb.text(), "Anna");  // still readable, no longer typed into

  ScreenKeyboard::open("");
  EXPECT_FALSE(kb.done());
  input.handleEvent(key(SDLK_BACKSPACE));  // nothing to remove
  EXPECT_EQ(kb.text(), "");
  kb.close();
  EXPECT_FALSE(kb.active());
}

}  // namespace
}  // namespace eg::test
