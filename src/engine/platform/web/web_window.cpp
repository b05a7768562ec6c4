// WebGL 2 on the page's canvas, sized to the device's pixels (capped).
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/platform/web/web_backend.h"

namespace eg::platform {

namespace {
// 2x is as sharp as a phone's eye can tell at arm's length; 3x would triple
// the pixels drawn for nothing but heat.
constexpr double kMaxPixelRatio = 2.0;

Window* windowNow = nullptr;

// Makes the canvas's drawing buffer match its size on the page.
void fitCanvas() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const double ratio = canvasPixelRatio();
  emscripten_set_canvas_element_size(kCanvas, std::max(1, static_cast<int>(std::lround(cssWidth * ratio))),
                                     std::max(1, static_cast<int>(std::lround(cssHeight * ratio))));
}

EM_BOOL resized(int, const EmscriptenUiEvent*, void*) {
  fitCanvas();
  return EM_FALSE;
}

// Taking the default action would make the loss final: prevent it.
EM_BOOL contextLost(int, const void*, void*) {
  log::warn("Graphics: the browser took the WebGL context away; drawing stops until it is back");
  pushEvent(Event::of(Event::Type::graphicsLost));
  return EM_TRUE;
}

EM_BOOL contextRestored(int, const void*, void*) {
  log::info("Graphics: the WebGL context is back; rebuilding what the GPU held");
  pushEvent(Event::of(Event::Type::graphicsRestored));
  return EM_TRUE;
}
}  // namespace

float canvasPixelRatio() {
  return static_cast<float>(std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio));
}

void WindowCloser::operator()(Window* window) const {
  if (windowNow == window) windowNow = nullptr;
  if (window->gl > 0) emscripten_webgl_destroy_context(window->gl);
  delete window;
}

WindowPtr openWindow(const WindowOptions&) {
  if (windowNow) {
    log::error("No second window: a window is already open");
    return nullptr;
  }
  fitCanvas();
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;  // as the native window: no multisampling
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  WindowPtr window(new Window);
  window->gl = emscripten_webgl_create_context(kCanvas, &attributes);
  if (window->gl <= 0) {
    log::error("No WebGL 2: the browser gives the canvas no WebGL 2 context (code " +
               std::to_string(window->gl) + ")");
    return nullptr;
  }
  emscripten_webgl_make_context_current(window->gl);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, resized);
  emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_FALSE, contextLost);
  emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, EM_FALSE, contextRestored);
  listenToPage();
  windowNow = window.get();
  return window;
}

WindowPtr openOffscreenWindow(int, int) {
  log::error("No offscreen window in a browser: pictures come from the page's canvas");
  return nullptr;
}

void drawableSize(const Window&, int& width, int& height) {
  emscripten_get_canvas_element_size(kCanvas, &width, &height);
}

// The browser shows the canvas when the animation frame returns.
void swap(Window&) {}

// WebGL refuses a blocking fence wait, and needs none.
bool pacesFrames() { return true; }

std::string videoDriver() { return "WebGL 2"; }

// Layout goes by the canvas's width, as on desktops.
std::optional<float> displayDpi(const Window&) { return std::nullopt; }

}  // namespace eg::platform
