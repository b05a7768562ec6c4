// The window loop: events, frames, pacing, pause on minimise.
#include "app/windowed.h"

#include <chrono>
#include <memory>

#include "engine/core/log.h"
#include "engine/input/app_events.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/render/graphics_context.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"

namespace eg::app {

namespace {

WindowOptions windowOptions(const AppOptions& o) {
  WindowOptions w;
  w.width = o.width;
  w.height = o.height;
  w.fullscreen = o.fullscreen;
  return w;
}

// Hands the frame's events on; false when the app should end. While away,
// sleeps in the wait for one instead of spinning.
bool takeEvents(AppEvents& events) {
  platform::Event e;
  bool running = true;
  if (events.away() && platform::waitEvent(e, 100)) running = events.handle(e);
  while (running && platform::pollEvent(e)) running = events.handle(e);
  return running;
}

}  // namespace

int runWindowed(const AppOptions& options, World& world, Engine& engine) {
  auto context = GraphicsContext::open(windowOptions(options));
  if (!context) return 1;
  Screen::setNativeDpi(platform::displayDpi(context->window()));
  int width = 0, height = 0;
  context->drawableSize(width, height);
  Screen::setSize(width, height);  // before the first frame lays anything out
  Renderer renderer(world, *context);
  std::unique_ptr<Input> ownInput;
  if (!Input::current()) ownInput = std::make_unique<Input>(world);
  AppEvents events(engine);

  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  int frame = 0;
  platform::runFrames([&] {
    if (engine.quitting() || (options.frames >= 0 && frame >= options.frames)) return false;
    ++frame;
    if (!takeEvents(events)) return false;
    const Clock::time_point now = Clock::now();
    // Back from a pause, the time away is not a frame.
    const float seconds = events.away() ? 0.0f : std::chrono::duration<float>(now - last).count();
    last = now;
    renderer.setDrawsToWindow(!events.away());
    engine.frame(seconds);
    return true;
  });

  if (!options.screenshot.empty()) {
    context->drawableSize(width, height);
    if (!renderer.drawToImage(width, height).writePng(options.screenshot)) return 1;
    log::info("Screenshot written: " + options.screenshot);
  }
  return 0;
}

bool renderScreenshot(World& world, int width, int height, const std::string& pngPath) {
  auto context = GraphicsContext::openOffscreen(width, height);
  if (!context) {
    log::error("Screenshot not taken: no OpenGL 3.3 core context offscreen");
    return false;
  }
  Screen::setSize(width, height);
  Renderer renderer(world, *context);
  renderer.setDrawsToWindow(false);
  if (!renderer.drawToImage(width, height).writePng(pngPath)) return false;
  log::info("Screenshot written: " + pngPath);
  return true;
}

}  // namespace eg::app
