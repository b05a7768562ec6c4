// SDL window and OpenGL context.
#include <SDL.h>

#include "engine/core/log.h"
#include "engine/platform/sdl/sdl_backend.h"

namespace eg::platform {

namespace {
// Not the owner: the WindowPtr from openWindow is. Set only once a window is complete and cleared
// by its closer, which lets another be opened.
Window* windowNow = nullptr;

// Must run after video has started and before SDL_CreateWindow, because SDL picks the window's
// pixel format from these attributes.
void requestCoreContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

Uint32 windowFlags(const WindowOptions& options) {
  // With high DPI allowed, the drawable can have more pixels than the window has points, hence
  // pointerScale and drawableSize.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  return flags | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
}
}  // namespace

Window* openWindowNow() { return windowNow; }

// Also takes a half-built window from a failed openWindow. The context goes before its window, and
// the window before the video subsystem.
void WindowCloser::operator()(Window* window) const {
  if (windowNow == window) windowNow = nullptr;
  if (window->gl) SDL_GL_DeleteContext(window->gl);
  // Video is released only along with a window: when SDL_CreateWindow fails, openWindow has
  // already released it, and a second release would unbalance SDL's count.
  if (window->sdl) {
    SDL_DestroyWindow(window->sdl);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  delete window;
}

WindowPtr openWindow(const WindowOptions& options) {
  if (windowNow) {
    log::error("No second window: a window is already open");
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::error(std::string("No video: SDL video could not start (") + SDL_GetError() + ")");
    return nullptr;
  }
  requestCoreContext();
  // From here on, each early return runs the closer on whatever has been built.
  WindowPtr window(new Window);
  window->sdl = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                 options.height, windowFlags(options));
  if (!window->sdl) {
    log::error(std::string("No window: SDL could not create an OpenGL window (") + SDL_GetError() + ")");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  window->gl = SDL_GL_CreateContext(window->sdl);
  if (!window->gl) {
    log::error(std::string("No OpenGL 3.3 core context: ") + SDL_GetError());
    return nullptr;  // the closer destroys the window
  }
  // Acts on the current context, which SDL_GL_CreateContext has just made this one.
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  // Set last, so a failed open leaves no window registered and a later call can try again.
  windowNow = window.get();
  return window;
}

WindowPtr openOffscreenWindow(int width, int height) {
  // SDL reads the driver hint only as video starts, so it is left alone when video already runs.
  // Override priority makes it win over a driver named in the environment.
  const bool forceDriver = !SDL_WasInit(SDL_INIT_VIDEO);
  if (forceDriver) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  WindowOptions o;
  o.width = width;
  o.height = height;
  o.hidden = true;
  o.resizable = false;
  o.vsync = false;
  WindowPtr window = openWindow(o);
  // Only this start of video is forced; a later window uses the usual driver.
  if (forceDriver) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  return window;
}

void drawableSize(const Window& window, int& width, int& height) {
  SDL_GL_GetDrawableSize(window.sdl, &width, &height);
}

void swap(Window& window) { SDL_GL_SwapWindow(window.sdl); }

bool pacesFrames() { return false; }

std::string videoDriver() {
  // SDL gives null while video is not started.
  const char* name = SDL_GetCurrentVideoDriver();
  return name ? name : "none";
}

std::optional<float> displayDpi([[maybe_unused]] const Window& window) {
#if defined(__ANDROID__) || defined(__IPHONEOS__)
  float ddpi = 0;
  // A failed query falls through to no value, the same answer desktops get.
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window.sdl), &ddpi, nullptr, nullptr) == 0) return ddpi;
#endif
  return std::nullopt;
}

}  // namespace eg::platform
