#include "app/game_app.h"

#include <cstdio>
#include <random>

#include "app/windowed.h"
#include "content/collision_layers.h"
#include "content/scenes.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/analytics.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/platform.h"
#include "engine/platform/settings.h"
#include "engine/render/screen.h"
#include "play/autoplay_bot.h"
#include "state/app_state.h"
#include "state/scene_names.h"

namespace eg::app {

namespace {
// Everything the platform gives the game, opened from one data directory and
// closed (store last) when the run ends.
struct Platform {
  explicit Platform(const AppOptions& o)
      : dir(DataDir::resolve(o.dataDir)),
        store(dir.path().empty() ? KeyValueStore::inMemory() : KeyValueStore::open(dir.storePath())),
        settings(Settings::load(dir)) {
    KeyValueStore::setCurrent(store.get());
    Settings::setCurrent(&settings);
    if (!dir.path().empty()) {
      analytics = std::make_unique<JsonLinesAnalytics>(dir.analyticsPath());
      Analytics::setCurrent(analytics.get());
    }
  }
  ~Platform() {
    Analytics::setCurrent(nullptr);
    Settings::setCurrent(nullptr);
    KeyValueStore::setCurrent(nullptr);
  }
  DataDir dir;
  std::unique_ptr<KeyValueStore> store;
  Settings settings;
  std::unique_ptr<JsonLinesAnalytics> analytics;
};

// `--level L` starts at L by recording L - 1 as the highest level completed.
void applyStartLevel(const AppOptions& o) {
  if (!o.level) return;
  KeyValueStore::current().setInt(AppState::key_highestLevelCompleted, *o.level - 1);
}

// `--test-snippet N`: the level manager builds "0" and then snippet N three
// times, the editing tool's test mode.
void applyTestSnippet(const AppOptions& o) {
  if (!o.testSnippet) return;
  AppState::playingFromLevelEditor = true;
  AppState::levelEditorSnippetNumber = std::to_string(*o.testSnippet);
}

// `--autoplay`: the bot plays. Headless, it prints one JSON line per attempt
// and ends the run after a completed level or its last attempt; in a window
// it plays on from level to level.
AutoplayBot* startAutoplay(const AppOptions& o, World& world, Engine& engine, bool headless) {
  if (!o.autoplay) return nullptr;
  AutoplayBot& bot = AutoplayBot::create(world);
  bot.maxAttempts = o.attempts;
  bot.playOn = !headless;
  bot.attemptEnded = [](const AutoplayBot::Attempt& a) {
    std::printf("%s\n", AutoplayBot::toJsonLine(a).c_str());
    std::fflush(stdout);
  };
  bot.runOver = [&engine] { engine.quit(); };
  return &bot;
}

// Headless autoplay: 0 when the level was completed, 3 when every attempt
// failed; a run cut short by --frames is not a failure.
int autoplayExitCode(const AutoplayBot* bot) {
  if (!bot || !bot->finished() || bot->completed()) return 0;
  return 3;
}
}  // namespace

int runGame(const AppOptions& options) {
  Random::seed(options.seed ? *options.seed : (uint64_t{std::random_device{}()} << 32) ^ std::random_device{}());
  Platform platform(options);
  applyStartLevel(options);
  applyTestSnippet(options);

  World world;
  Engine engine(world);
  content::applyCollisionLayers();
  PhysicsSystem physics(world);
  Input input(world);  // both modes: the bot and tests drive the same finger
  Screen::setSize(options.width, options.height);
  AudioSystem audio(world, options.headless || !options.screenshot.empty() ? AudioSystem::Device::none : AudioSystem::Device::open);
  content::registerScenes();
  world.loadSceneNow(GameScenes::kStartup);

  // A screenshot run draws offscreen after its frames: no window, no device.
  const bool headless = options.headless || !options.screenshot.empty();
  const AutoplayBot* bot = startAutoplay(options, world, engine, headless);
  int code = 0;
  if (headless) {
    engine.runHeadless(options.frames < 0 ? INT32_MAX : options.frames);
    code = autoplayExitCode(bot);
    if (!options.screenshot.empty() &&
        !renderScreenshot(world, options.width, options.height, options.screenshot))
      code = 1;
  } else {
    code = runWindowed(options, world, engine);
  }
  world.destroyAll();
  platform::shutdown();
  return code;
}

}  // namespace eg::app
