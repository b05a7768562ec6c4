#include "app/game_app.h"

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
#include "engine/platform/settings.h"
#include "engine/render/screen.h"
#include "state/app_state.h"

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
}  // namespace

int runGame(const AppOptions& options) {
  Random::seed(options.seed ? *options.seed : (uint64_t{std::random_device{}()} << 32) ^ std::random_device{}());
  Platform platform(options);
  applyStartLevel(options);

  World world;
  Engine engine(world);
  content::applyCollisionLayers();
  PhysicsSystem physics(world);
  Input input(world);  // both modes: the bot and tests drive the same finger
  Screen::setSize(options.width, options.height);
  AudioSystem audio(world, options.headless || !options.screenshot.empty() ? AudioSystem::Device::none : AudioSystem::Device::open);
  content::registerScenes();
  world.loadSceneNow(content::kStartupScene);

  // A screenshot run draws offscreen after its frames: no window, no device.
  const bool headless = options.headless || !options.screenshot.empty();
  int code = 0;
  if (headless) {
    engine.runHeadless(options.frames < 0 ? INT32_MAX : options.frames);
    if (!options.screenshot.empty() &&
        !renderScreenshot(world, options.width, options.height, options.screenshot))
      code = 1;
  } else {
    code = runWindowed(options, world, engine);
  }
  world.destroyAll();
  return code;
}

}  // namespace eg::app
