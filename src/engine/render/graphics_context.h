// The window and its OpenGL 3.3 core context (the platform's window,
// libepoxy for the GL functions).
//
// One context at a time. On the platform's offscreen driver (no display:
// EGL on Mesa's llvmpipe) the window is never shown and drawing goes to
// offscreen targets; tests and screenshots work that way.
#pragma once
#include <memory>
#include <string>

#include "engine/platform/platform.h"

namespace eg {

using platform::WindowOptions;

class GraphicsContext {
public:
  // Opens a window with a GL 3.3 core context. On failure logs one line that
  // names what is missing and returns null.
  static std::unique_ptr<GraphicsContext> open(const WindowOptions& options);
  // A hidden window on the offscreen driver, for drawing without a display.
  static std::unique_ptr<GraphicsContext> openOffscreen(int width = 64, int height = 64);
  ~GraphicsContext();
  GraphicsContext(const GraphicsContext&) = delete;
  GraphicsContext& operator=(const GraphicsContext&) = delete;

  platform::Window& window() const { return *window_; }
  // Size of the window's framebuffer in pixels (more than its size in points
  // on high-density displays).
  void drawableSize(int& width, int& height) const { platform::drawableSize(*window_, width, height); }
  void swap() { platform::swap(*window_); }
  // "4.5 (Core Profile) Mesa ... | llvmpipe ..." for the log.
  const std::string& description() const { return description_; }
  // The context currently open, or null.
  static GraphicsContext* current();

private:
  explicit GraphicsContext(platform::WindowPtr window) : window_(std::move(window)) {}
  static std::unique_ptr<GraphicsContext> checked(platform::WindowPtr window);
  platform::WindowPtr window_;
  std::string description_;
};

}  // namespace eg
