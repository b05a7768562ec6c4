// The on-screen keyboard: open with a text, type into it, close it.
#include "engine/input/screen_keyboard.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "support/headless.h"

namespace eg::test {
namespace {

using Type = platform::Event::Type;
using platform::Event;

TEST(ScreenKeyboardTest, TypesIntoTheOpenKeyboardOnly) {
  Headless h;
  Input input(h.world);
  EXPECT_TRUE(ScreenKeyboard::supported());
  ScreenKeyboard& kb = ScreenKeyboard::open("Ann");
  EXPECT_TRUE(kb.active());
  EXPECT_EQ(kb.text(), "Ann");

  input.handleEvent(Event::typed("a"));
  input.handleEvent(Event::typed("\xc3\xa9"));  // é, two bytes
  EXPECT_EQ(kb.text(), "Anna\xc3\xa9");
  input.handleEvent(Event::of(Type::backspace));  // removes the whole é
  EXPECT_EQ(kb.text(), "Anna");
  EXPECT_FALSE(kb.done());
  input.handleEvent(Event::of(Type::submit));
  EXPECT_TRUE(kb.done());

  kb.setActive(false);
  input.handleEvent(Event::typed("x"));
  input.handleEvent(Event::of(Type::backspace));
  EXPECT_EQ(kb.text(), "Anna");  // still readable, no longer typed into

  ScreenKeyboard::open("");
  EXPECT_FALSE(kb.done());
  input.handleEvent(Event::of(Type::backspace));  // nothing to remove
  EXPECT_EQ(kb.text(), "");
  kb.close();
  EXPECT_FALSE(kb.active());
}

}  // namespace
}  // namespace eg::test
