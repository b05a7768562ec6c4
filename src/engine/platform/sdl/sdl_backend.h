// The SDL2 backend's own declarations, shared by its files and its tests;
// nothing outside this folder includes it.
#pragma once
#include <SDL.h>

#include <optional>

#include "engine/platform/platform.h"

namespace eg::platform {

class Window {
public:
  SDL_Window* sdl = nullptr;
  SDL_GLContext gl = nullptr;
};

// The window open now (one at a time), or null.
Window* openWindowNow();

// How pointer positions become drawable pixels: SDL gives the mouse in
// window points and touches as fractions of the window.
struct PointerScale {
  Vec2 pixelsPerPoint{1};
  Vec2 drawable{0};  // pixels
};
PointerScale pointerScale(const Window* window);

// The engine's event for an SDL event, or none for what the engine does not
// use (copies of touches and of the mouse, other buttons, resizes, ...).
std::optional<Event> translate(const SDL_Event& event, const PointerScale& scale);

}  // namespace eg::platform
