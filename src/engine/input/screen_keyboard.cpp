// The on-screen keyboard over the platform's text input.
#include "engine/input/screen_keyboard.h"

#include "engine/platform/platform.h"

namespace eg {

bool ScreenKeyboard::supported() { return platform::hasTextInput(); }

ScreenKeyboard& ScreenKeyboard::instance() {
  static ScreenKeyboard keyboard;
  return keyboard;
}

ScreenKeyboard& ScreenKeyboard::open(std::string initialText) {
  ScreenKeyboard& k = instance();
  k.text_ = std::move(initialText);
  k.done_ = false;
  k.setActive(true);
  return k;
}

void ScreenKeyboard::setActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  platform::setTextInput(active, text_);
}

// A system field that shows the text (the browser's) follows the change.
void ScreenKeyboard::setText(std::string text) {
  text_ = std::move(text);
  if (active_) platform::setTextInput(true, text_);
}

void ScreenKeyboard::type(std::string_view utf8) {
  if (active_) text_ += utf8;
}

void ScreenKeyboard::backspace() {
  if (!active_ || text_.empty()) return;
  // Drop continuation bytes, then the lead byte.
  std::size_t end = text_.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
  text_.erase(end);
}

void ScreenKeyboard::submit() {
  if (active_) done_ = true;
}

}  // namespace eg
