// The page's events into the engine's own: touches and the mouse on the
// canvas, Escape and the phone's back, the page hidden or shown, the window
// losing or taking focus, and what the name field sends.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstring>
#include <deque>

#include "engine/platform/web/web_backend.h"

namespace eg::platform {

namespace {
using Type = Event::Type;

std::deque<Event> waiting;

// Canvas pixels of a point given in CSS pixels from the canvas's corner.
Vec2 canvasPixel(long cssX, long cssY) {
  return Vec2(static_cast<float>(cssX), static_cast<float>(cssY)) * canvasPixelRatio();
}

EM_BOOL touched(int eventType, const EmscriptenTouchEvent* e, void*) {
  const Type type = eventType == EMSCRIPTEN_EVENT_TOUCHSTART  ? Type::pointerDown
                    : eventType == EMSCRIPTEN_EVENT_TOUCHMOVE ? Type::pointerMove
                                                              : Type::pointerUp;  // end or cancel
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (t.isChanged) pushEvent(Event::touch(type, t.identifier, canvasPixel(t.targetX, t.targetY)));
  }
  return EM_TRUE;  // handled: the browser makes no mouse events of it
}

EM_BOOL moused(int eventType, const EmscriptenMouseEvent* e, void*) {
  const Type type = eventType == EMSCRIPTEN_EVENT_MOUSEDOWN ? Type::pointerDown
                    : eventType == EMSCRIPTEN_EVENT_MOUSEUP ? Type::pointerUp
                                                            : Type::pointerMove;
  if (type != Type::pointerMove && e->button != 0) return EM_FALSE;  // only the main button is a finger
  pushEvent(Event::mouse(type, canvasPixel(e->targetX, e->targetY)));
  return EM_TRUE;
}

// Escape backs out of a side screen or the name field, or pauses play; a
// held key's repeats would pause and resume over and over.
EM_BOOL keyed(int, const EmscriptenKeyboardEvent* e, void*) {
  if (std::strcmp(e->key, "Escape") != 0 || e->repeat) return EM_FALSE;
  pushEvent(Event::of(Type::cancel));
  return EM_TRUE;
}

// Away while the page is hidden or the window has lost focus.
bool hidden = false, blurred = false;
void awayChanged(bool wasAway) {
  const bool away = hidden || blurred;
  if (away == wasAway) return;
  pushEvent(Event::of(away ? Type::away : Type::back));
  // Hidden pages get no animation frames: pause now, not when shown again.
  if (away) runFrameNow();
}

EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  const bool wasAway = hidden || blurred;
  hidden = e->hidden;
  awayChanged(wasAway);
  return EM_FALSE;
}

EM_BOOL focusChanged(int eventType, const EmscriptenFocusEvent*, void*) {
  const bool wasAway = hidden || blurred;
  blurred = eventType == EMSCRIPTEN_EVENT_BLUR;
  awayChanged(wasAway);
  return EM_FALSE;
}
}  // namespace

void pushEvent(Event event) { waiting.push_back(std::move(event)); }

void listenToPage() {
  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, touched);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, touched);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, touched);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, touched);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, moused);
  emscripten_set_mouseup_callback(kCanvas, nullptr, EM_FALSE, moused);
  emscripten_set_mousemove_callback(kCanvas, nullptr, EM_FALSE, moused);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, keyed);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, focusChanged);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, focusChanged);
}

// The page keeps a guard entry in its history while the game has a use for
// back (web_page.js); asked every frame, it settles the guard once a back
// press has taken it.
void setAppUsesBack(bool uses) {
  EM_ASM({ if (Module.setBackUsed) Module.setBackUsed(!!$0); }, uses);
}

bool pollEvent(Event& event) {
  if (waiting.empty()) return false;
  event = std::move(waiting.front());
  waiting.pop_front();
  return true;
}

// A page never sleeps in its own code: the browser calls again next frame.
bool waitEvent(Event& event, int) { return pollEvent(event); }

}  // namespace eg::platform

// ---------------------------------------------------------------- from the name field
extern "C" {
EMSCRIPTEN_KEEPALIVE void eg_web_typed(const char* utf8) { eg::platform::pushEvent(eg::platform::Event::typed(utf8)); }
EMSCRIPTEN_KEEPALIVE void eg_web_backspace() { eg::platform::pushEvent(eg::platform::Event::of(eg::platform::Event::Type::backspace)); }
EMSCRIPTEN_KEEPALIVE void eg_web_submit() { eg::platform::pushEvent(eg::platform::Event::of(eg::platform::Event::Type::submit)); }
// The phone's back (or the browser's), which took the page's guard entry.
EMSCRIPTEN_KEEPALIVE void eg_web_back() { eg::platform::pushEvent(eg::platform::Event::of(eg::platform::Event::Type::cancel)); }
}
