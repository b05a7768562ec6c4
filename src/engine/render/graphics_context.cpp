// SDL window and GL context creation.
#include "engine/render/graphics_context.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "engine/core/log.h"

namespace eg {

namespace {
GraphicsContext* currentContext = nullptr;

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
}  // namespace

GraphicsContext* GraphicsContext::current() { return currentContext; }

std::unique_ptr<GraphicsContext> GraphicsContext::open(const WindowOptions& options) {
  if (currentContext) {
    log::error("No second window: a graphics context is already open");
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::error(std::string("No video: SDL video could not start (") + SDL_GetError() + ")");
    return nullptr;
  }
  requestCoreContext();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  std::unique_ptr<GraphicsContext> ctx(new GraphicsContext());
  ctx->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
  if (!ctx->window_) {
    log::error(std::string("No window: SDL could not create an OpenGL window (") + SDL_GetError() +
               ")");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  ctx->glContext_ = SDL_GL_CreateContext(ctx->window_);
  const int version = ctx->glContext_ ? epoxy_gl_version() : 0;
  if (version < 33) {
    log::error(std::string("No OpenGL 3.3 core context: ") +
               (ctx->glContext_ ? "the driver offers only OpenGL " + std::to_string(version / 10) + "." +
                                      std::to_string(version % 10)
                                : std::string(SDL_GetError())));
    return nullptr;  // the destructor closes the window
  }
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  ctx->description_ = std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + " | " +
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  currentContext = ctx.get();
  log::info("Graphics: " + ctx->description_ + " (" + SDL_GetCurrentVideoDriver() + ")");
  return ctx;
}

std::unique_ptr<GraphicsContext> GraphicsContext::openOffscreen(int width, int height) {
  const bool forceDriver = !SDL_WasInit(SDL_INIT_VIDEO);
  if (forceDriver) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  WindowOptions o;
  o.width = width;
  o.height = height;
  o.hidden = true;
  o.resizable = false;
  o.vsync = false;
  auto ctx = open(o);
  // Only this start of video is forced; a later window uses the usual driver.
  if (forceDriver) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  return ctx;
}

GraphicsContext::~GraphicsContext() {
  if (currentContext == this) currentContext = nullptr;
  if (glContext_) SDL_GL_DeleteContext(glContext_);
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

void GraphicsContext::drawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(window_, &width, &height);
}

void GraphicsContext::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace eg
