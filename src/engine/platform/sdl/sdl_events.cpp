// SDL events into the engine's own.
#include <SDL.h>

#include "engine/platform/sdl/sdl_backend.h"

namespace eg::platform {

namespace {

using Type = Event::Type;

// A restore also follows a maximized window going back to normal size, so a back event can arrive
// with no away before it.
std::optional<Event> windowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_MINIMIZED: return Event::of(Type::away);
    case SDL_WINDOWEVENT_RESTORED: return Event::of(Type::back);
    case SDL_WINDOWEVENT_CLOSE: return Event::of(Type::quit);
    default: return std::nullopt;
  }
}

std::optional<Event> mouseButton(const SDL_MouseButtonEvent& e, const PointerScale& scale) {
  // SDL makes mouse events out of touches too. Without the check on which, one tap would arrive
  // both here and through finger().
  if (e.which == SDL_TOUCH_MOUSEID || e.button != SDL_BUTTON_LEFT) return std::nullopt;
  // On a display with two pixels per point, a click at point (100, 50) becomes pixel (200, 100).
  const Vec2 pixel = Vec2(e.x, e.y) * scale.pixelsPerPoint;
  return Event::mouse(e.type == SDL_MOUSEBUTTONDOWN ? Type::pointerDown : Type::pointerUp, pixel);
}

std::optional<Event> mouseMotion(const SDL_MouseMotionEvent& e, const PointerScale& scale) {
  if (e.which == SDL_TOUCH_MOUSEID) return std::nullopt;
  return Event::mouse(Type::pointerMove, Vec2(e.x, e.y) * scale.pixelsPerPoint);
}

std::optional<Event> finger(const SDL_TouchFingerEvent& e, const PointerScale& scale) {
  // The mirror of the check in mouseButton: drops touches that SDL made from the mouse.
  if (e.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
  const Type type = e.type == SDL_FINGERDOWN ? Type::pointerDown
                    : e.type == SDL_FINGERUP ? Type::pointerUp
                                             : Type::pointerMove;
  // Finger positions are fractions of the window, so they scale by its full pixel size: (0.5,
  // 0.25) on a 1920 by 1080 drawable is pixel (960, 270).
  return Event::touch(type, e.fingerId, Vec2(e.x, e.y) * scale.drawable);
}

std::optional<Event> key(const SDL_KeyboardEvent& e) {
  switch (e.keysym.sym) {
    // Repeats pass here, so holding the key keeps deleting.
    case SDLK_BACKSPACE: return Event::of(Type::backspace);
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Event::of(Type::submit);
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:  // a held key's repeats would pause and resume over and over
      return e.repeat ? std::nullopt : std::optional<Event>(Event::of(Type::cancel));
    default: return std::nullopt;
  }
}

// The next SDL event the engine uses, translated.
template <class Next>
bool nextTranslated(Event& out, Next next) {
  SDL_Event e;
  while (next(e)) {
    // The scale is read anew for each event, so one that follows a resize or a move to another
    // display uses the current sizes. Unused events are skipped, and out stays untouched when the
    // source runs dry.
    if (auto translated = translate(e, pointerScale(openWindowNow()))) {
      out = std::move(*translated);
      return true;
    }
  }
  return false;
}

}  // namespace

PointerScale pointerScale(const Window* window) {
  PointerScale scale;
  if (!window) return scale;
  int points[2] = {0, 0}, pixels[2] = {0, 0};
  SDL_GetWindowSize(window->sdl, &points[0], &points[1]);
  SDL_GL_GetDrawableSize(window->sdl, &pixels[0], &pixels[1]);
  scale.drawable = Vec2(pixels[0], pixels[1]);
  // A window reporting a zero size keeps the scale of 1 instead of dividing by zero.
  if (points[0] > 0 && points[1] > 0) scale.pixelsPerPoint = scale.drawable / Vec2(points[0], points[1]);
  return scale;
}

std::optional<Event> translate(const SDL_Event& e, const PointerScale& scale) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING: return Event::of(Type::quit);
    // One trip to the background can give away twice, from the will and the did event, so
    // receivers must bear repeats; the same goes for back.
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND: return Event::of(Type::away);
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND: return Event::of(Type::back);
    case SDL_WINDOWEVENT: return windowEvent(e.window);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return mouseButton(e.button, scale);
    case SDL_MOUSEMOTION: return mouseMotion(e.motion, scale);
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: return finger(e.tfinger, scale);
    // Characters come from text input, with keyboard layout and input method applied; key()
    // supplies only editing and control keys.
    case SDL_TEXTINPUT: return Event::typed(e.text.text);
    case SDL_KEYDOWN: return key(e.key);
    default: return std::nullopt;
  }
}

bool pollEvent(Event& event) {
  return nextTranslated(event, [](SDL_Event& e) { return SDL_PollEvent(&e) == 1; });
}

// May return false before the timeout: if the event that ends the sleep is one the engine does not
// use and the queue is then empty, there is no second sleep.
bool waitEvent(Event& event, int timeoutMs) {
  bool waited = false;  // only the first wait sleeps; what it woke for is drained without
  return nextTranslated(event, [&](SDL_Event& e) {
    if (waited) return SDL_PollEvent(&e) == 1;
    waited = true;
    return SDL_WaitEventTimeout(&e, timeoutMs) == 1;
  });
}

// SDL leaves a phone's back key to the system (which leaves the app) unless
// the hint traps it for the app; the hint means nothing on desktops, where
// Escape is the back key either way.
void setAppUsesBack(bool uses) {
  // Empty until the first call, so that call sets the hint even when uses is false.
  static std::optional<bool> told;
  if (told == uses) return;
  told = uses;
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, uses ? "1" : "0");
}

}  // namespace eg::platform
