// The on-screen keyboard (the platform's text input): open it with an
// initial text, read what the player has typed, close it. On a phone the
// system keyboard shows; on a desktop the physical keyboard types into it.
//
// There is one keyboard. Typing reaches it through Input::handleEvent (the
// platform's text and key events) or, in tests, through type() and backspace().
#pragma once
#include <string>
#include <string_view>

namespace eg {

class ScreenKeyboard {
public:
  // Whether text can be typed at all: a system keyboard or a physical one.
  static bool supported();
  // Opens the keyboard with `initialText` and returns it.
  static ScreenKeyboard& open(std::string initialText);
  // The keyboard, open or not.
  static ScreenKeyboard& instance();

  // UTF-8, as typed so far.
  const std::string& text() const { return text_; }
  bool active() const { return active_; }
  // Inactive closes the keyboard; the text stays readable.
  void setActive(bool active);
  void close() { setActive(false); }
  // Return was pressed since the keyboard opened.
  bool done() const { return done_; }

  // Replaces what was typed (a caller that limits the text cuts it back).
  void setText(std::string text);

  // ---- typing (ignored while inactive)
  void type(std::string_view utf8);
  // Removes the last character (a whole UTF-8 sequence).
  void backspace();
  void submit();

private:
  ScreenKeyboard() = default;
  std::string text_;
  bool active_ = false;
  bool done_ = false;
};

}  // namespace eg
