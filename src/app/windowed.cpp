// The window loop: events, frames, pacing, pause on minimise.
#include "app/windowed.h"

#include <SDL2/SDL.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/app_events.h"
#include "engine/input/input.h"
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

void takeDisplayDensity(SDL_Window* window) {
#if defined(__ANDROID__) || defined(__IPHONEOS__)
  float ddpi = 0;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &ddpi, nullptr, nullptr) == 0)
    Screen::setNativeDpi(ddpi);
#else
  (void)window;  // desktops report the phone equivalent of their width
#endif
}

// Sleeps until `deadline` plus one frame and returns that as the next
// deadline. A loop that fell more than a frame behind starts afresh rather
// than rushing to catch up. Vsync, when on, has already waited most of it.
Uint64 paceTo(Uint64 deadline, Uint64 frameTicks) {
  const Uint64 next = deadline + frameTicks;
  const Uint64 now = SDL_GetPerformanceCounter();
  if (now >= next) return now - next > frameTicks ? now : next;
  SDL_Delay(static_cast<Uint32>((next - now) * 1000 / SDL_GetPerformanceFrequency()));
  return next;
}

}  // namespace

int runWindowed(const AppOptions& options, World& world, Engine& engine, RunPlayer* replay) {
  auto context = GraphicsContext::open(windowOptions(options));
  if (!context) return 1;
  takeDisplayDensity(context->window());
  int width = 0, height = 0;
  context->drawableSize(width, height);
  Screen::setSize(width, height);  // before the first frame lays anything out
  Renderer renderer(world, *context);
  std::unique_ptr<Input> ownInput;
  if (!Input::current()) ownInput = std::make_unique<Input>(world);
  AppEvents events(engine);

  const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  Uint64 deadline = last;  // when the next frame is due
  bool running = true;
  for (int frame = 0; running && !engine.quitting(); ++frame) {
    if (options.frames >= 0 && frame >= options.frames) break;
    if (replay && replay->finished()) break;
    SDL_Event e;
    // While away, sleep in the event wait instead of spinning.
    if (events.away() && SDL_WaitEventTimeout(&e, 100)) running = events.handle(e);
    while (running && SDL_PollEvent(&e)) running = events.handle(e);
    if (!running) break;

    renderer.setDrawsToWindow(!events.away());
    if (replay) {
      if (events.away()) continue;  // held until the window is back
      const double seconds = replay->playFrame() / options.replaySpeed;
      deadline = paceTo(deadline, static_cast<Uint64>(seconds * static_cast<double>(ticksPerSecond)));
      continue;
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    // Back from a pause, the time away is not a frame.
    const float seconds = events.away() ? 0.0f : static_cast<float>(now - last) / ticksPerSecond;
    last = now;
    engine.frame(seconds);
    deadline = paceTo(deadline, ticksPerSecond / static_cast<Uint64>(Time::targetFrameRate()));
  }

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
