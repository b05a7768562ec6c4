// The window and its OpenGL 3.3 core context (SDL2 + libepoxy).
//
// One context at a time. With SDL's offscreen video driver (no display: EGL
// on Mesa's llvmpipe) the window is never shown and drawing goes to
// offscreen targets; tests and screenshots work that way.
#pragma once
#include <memory>
#include <string>

struct SDL_Window;

namespace eg {

struct WindowOptions {
  std::string title = "Edge Gunner";
  int width = 540, height = 960;
  bool fullscreen = false;
  bool resizable = true;
  // Never shown (offscreen drawing).
  bool hidden = false;
  // Wait for the display's refresh on swap, when the driver allows it.
  bool vsync = true;
};

class GraphicsContext {
public:
  // Opens a window with a GL 3.3 core context. On failure logs one line that
  // names what is missing and returns null.
  static std::unique_ptr<GraphicsContext> open(const WindowOptions& options);
  // A hidden window on SDL's offscreen driver, for drawing without a display.
  // The driver is forced only when SDL video is not running yet.
  static std::unique_ptr<GraphicsContext> openOffscreen(int width = 64, int height = 64);
  ~GraphicsContext();
  GraphicsContext(const GraphicsContext&) = delete;
  GraphicsContext& operator=(const GraphicsContext&) = delete;

  SDL_Window* window() const { return window_; }
  // Size of the window's framebuffer in pixels (more than its size in points
  // on high-density displays).
  void drawableSize(int& width, int& height) const;
  void swap();
  // "4.5 (Core Profile) Mesa ... | llvmpipe ..." for the log.
  const std::string& description() const { return description_; }
  // The context currently open, or null.
  static GraphicsContext* current();

private:
  GraphicsContext() = default;
  SDL_Window* window_ = nullptr;
  void* glContext_ = nullptr;
  std::string description_;
};

}  // namespace eg
