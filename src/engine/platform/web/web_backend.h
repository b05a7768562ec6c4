// The browser backend's own declarations, shared by its files; nothing
// outside this folder includes it.
#pragma once
#include <emscripten/html5.h>

#include "engine/platform/platform.h"

namespace eg::platform {

class Window {
public:
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = 0;
};

// The page's canvas, the one place the game draws.
inline constexpr const char* kCanvas = "#canvas";

// Canvas pixels per CSS pixel: the device's pixel ratio, capped so a 3x
// phone does not fill three times the pixels of a 1x screen per point.
float canvasPixelRatio();

// Starts listening to the page's input and life events (once a window is open).
void listenToPage();
// Events arrive between frames, in the page's callbacks: they wait here
// for pollEvent.
void pushEvent(Event event);

// Runs one frame of the running loop at once, outside the animation frames
// (which stop while the page is hidden): the game then pauses as it leaves.
void runFrameNow();

}  // namespace eg::platform
