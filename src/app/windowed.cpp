// The window loop: events, frames, pacing, pause on minimise.
#include "app/windowed.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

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

// The drawing context's comings and goings, which only the window loop's
// renderer cares about; false for any other event.
bool handleGraphicsEvent(const platform::Event& e, Renderer& renderer, bool& contextLost) {
  using Type = platform::Event::Type;
  if (e.type == Type::graphicsLost) {
    contextLost = true;
  } else if (e.type == Type::graphicsRestored) {
    renderer.rebuildAfterContextLoss();
    contextLost = false;
  } else {
    return false;
  }
  return true;
}

// Hands the frame's events on; false when the app should end. While away,
// sleeps in the wait for one instead of spinning.
bool takeEvents(AppEvents& events, Renderer& renderer, bool& contextLost) {
  platform::Event e;
  bool running = true;
  const auto handle = [&] {
    if (!handleGraphicsEvent(e, renderer, contextLost)) running = events.handle(e);
  };
  if (events.away() && platform::waitEvent(e, 100)) handle();
  while (running && platform::pollEvent(e)) handle();
  return running;
}

// A replay is paced by its own steps, not the display's: a display frame
// plays the run's frames that fit in `seconds` (what is left over carries
// to the next) and shows only the last of them.
class ReplayPace {
public:
  ReplayPace(RunPlayer& player, Renderer& renderer, GraphicsContext& context)
      : player_(player), renderer_(renderer), context_(context) {}
  void play(double seconds) {
    owed_ = std::min(owed_ + seconds, kMostOwed);
    renderer_.setDrawsToWindow(false);
    while (owed_ > 0 && !player_.finished()) owed_ -= player_.playFrame();
    renderer_.drawToWindow();
    context_.swap();
  }

private:
  static constexpr double kMostOwed = 1.0;  // after a hitch, catch up at most a second
  RunPlayer& player_;
  Renderer& renderer_;
  GraphicsContext& context_;
  double owed_ = 0;
};

}  // namespace

int runWindowed(const AppOptions& options, World& world, Engine& engine, RunPlayer* replay) {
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
  std::optional<ReplayPace> pace;
  if (replay) pace.emplace(*replay, renderer, *context);

  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  int frame = 0;
  bool contextLost = false;  // play goes on undrawn until the context is back
  platform::runFrames([&] {
    if (engine.quitting() || (options.frames >= 0 && frame >= options.frames)) return false;
    if (replay && replay->finished()) return false;
    ++frame;
    if (!takeEvents(events, renderer, contextLost)) return false;
    const Clock::time_point now = Clock::now();
    // Back from a pause, the time away is not a frame.
    const float seconds = events.away() ? 0.0f : std::chrono::duration<float>(now - last).count();
    last = now;
    renderer.setDrawsToWindow(!events.away() && !contextLost);
    if (!pace) engine.frame(seconds);
    else if (!events.away()) pace->play(seconds * options.replaySpeed);  // away: held
    if (const Input* input = Input::current()) platform::setAppUsesBack(input->backHasAUse());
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
