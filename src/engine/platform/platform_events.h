// What the platform tells the running app, in the engine's own terms: the
// app's life (quit, out of view, back), the pointer (mouse or touches) and
// typing. A backend turns its system's events into these, already filtered:
// the mouse events a system makes from touches and the touches it makes
// from the mouse never arrive, and only the left mouse button is a pointer.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/math.h"

namespace eg::platform {

struct Event {
  enum class Type : uint8_t {
    quit,  // the window closed or the system ends the app
    away,  // minimised, or the app went to the background
    back,  // restored, or back in the foreground
    pointerDown,
    pointerMove,
    pointerUp,
    text,       // `text` was typed
    backspace,  // the key that removes a character
    submit,     // return or enter
    cancel,     // Escape, or a phone's back key
    // The drawing context was taken away (browsers do it when memory runs
    // short or the app is switched) and is given back later, empty: every
    // GPU object has to be made again.
    graphicsLost,
    graphicsRestored,
  };
  enum class Pointer : uint8_t { mouse, touch };

  Type type = Type::quit;
  Pointer pointer = Pointer::mouse;
  int64_t finger = 0;  // touches: which finger, as the system counts them
  Vec2 position{0};    // pointers: pixels of the drawable, from its top-left
  std::string text;    // UTF-8

  static Event of(Type type) {
    Event e;
    e.type = type;
    return e;
  }
  static Event mouse(Type type, Vec2 pixel) {
    Event e = of(type);
    e.position = pixel;
    return e;
  }
  static Event touch(Type type, int64_t finger, Vec2 pixel) {
    Event e = mouse(type, pixel);
    e.pointer = Pointer::touch;
    e.finger = finger;
    return e;
  }
  static Event typed(std::string utf8) {
    Event e = of(Type::text);
    e.text = std::move(utf8);
    return e;
  }
};

}  // namespace eg::platform
