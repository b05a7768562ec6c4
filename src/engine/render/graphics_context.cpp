// The GL context the platform's window carries: its version checked, its
// description logged.
#include "engine/render/graphics_context.h"

#include <epoxy/gl.h>

#include "engine/core/log.h"

namespace eg {

namespace {
// Opens a window with its GL context and lets only one exist at a time. open() and openOffscreen()
// both ask anotherIsOpen() first, then hand the new window to checked(), which refuses a GL
// version that is too old. This pointer owns nothing: checked() sets it and the destructor clears
// it.
GraphicsContext* currentContext = nullptr;

bool anotherIsOpen() {
  if (currentContext) log::error("No second window: a graphics context is already open");
  return currentContext != nullptr;
}
}  // namespace

GraphicsContext* GraphicsContext::current() { return currentContext; }

std::unique_ptr<GraphicsContext> GraphicsContext::open(const WindowOptions& options) {
  if (anotherIsOpen()) return nullptr;
  return checked(platform::openWindow(options));
}

std::unique_ptr<GraphicsContext> GraphicsContext::openOffscreen(int width, int height) {
  if (anotherIsOpen()) return nullptr;
  return checked(platform::openOffscreenWindow(width, height));
}

std::unique_ptr<GraphicsContext> GraphicsContext::checked(platform::WindowPtr window) {
  if (!window) return nullptr;  // the platform said why
  // The renderer needs OpenGL 3.3 core, or OpenGL ES 3.0 (phones, WebGL 2).
  const bool desktop = epoxy_is_desktop_gl();
  // Epoxy asks the context that is current, so the window has to be open by now. The number is
  // major times ten plus minor: a desktop driver giving 32 is refused and logged as 3.2.
  const int version = epoxy_gl_version();
  if (version < (desktop ? 33 : 30)) {
    log::error(std::string(desktop ? "No OpenGL 3.3 core context: the driver offers only OpenGL "
                                   : "No OpenGL ES 3.0 context: the driver offers only OpenGL ES ") +
               std::to_string(version / 10) + "." + std::to_string(version % 10));
    return nullptr;
  }
  // Plain new, because std::make_unique cannot reach the private constructor.
  std::unique_ptr<GraphicsContext> ctx(new GraphicsContext(std::move(window)));
  ctx->description_ = std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + " | " +
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // Set only once the version has passed, so a refused window leaves the way free for another try.
  currentContext = ctx.get();
  log::info("Graphics: " + ctx->description_ + " (" + platform::videoDriver() + ")");
  return ctx;
}

void GraphicsContext::swap() {
  platform::swap(*window_);
  if (platform::pacesFrames()) return;
  if (auto* previous = static_cast<GLsync>(lastFrame_)) {
    constexpr GLuint64 kOneSecond = 1'000'000'000;
    glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, kOneSecond);
    glDeleteSync(previous);
  }
  lastFrame_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

GraphicsContext::~GraphicsContext() {
  if (lastFrame_) glDeleteSync(static_cast<GLsync>(lastFrame_));
  if (currentContext == this) currentContext = nullptr;
}

}  // namespace eg
