#include "app/game_app.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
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
#include "engine/platform/directory_lock.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/process_memory.h"
#include "engine/platform/platform.h"
#include "engine/platform/settings.h"
#include "engine/render/screen.h"
#include "play/autoplay_bot.h"
#include "state/app_state.h"

namespace eg::app {

namespace {
// Everything the platform gives the game, opened from one data directory and
// closed (store last) when the run ends.
struct Platform {
  Platform(DataDir directory, std::unique_ptr<DirectoryLock> directoryLock)
      : dir(std::move(directory)),
        lock(std::move(directoryLock)),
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
  std::unique_ptr<DirectoryLock> lock;  // held until the store is closed
  std::unique_ptr<KeyValueStore> store;
  Settings settings;
  std::unique_ptr<JsonLinesAnalytics> analytics;
};

// `--level L` starts at L; the stored progress only ever rises from it.
void applyStartLevel(const AppOptions& o) {
  if (o.level) AppState::requestedStartLevel = *o.level;
}

// `--test-snippet N`: the level manager builds "0" and then snippet N three
// times, the editing tool's test mode.
void applyTestSnippet(const AppOptions& o) {
  if (!o.testSnippet) return;
  AppState::playingFromLevelEditor = true;
  AppState::levelEditorSnippetNumber = std::to_string(*o.testSnippet);
}

// One line every ten levels of a `--levels` run, so a soak run shows
// whether memory grows from level to level.
void reportMemory(const AutoplayBot& bot) {
  nlohmann::ordered_json line{{"levelsPlayed", bot.levelsPlayed()},
                              {"levelsCompleted", bot.levelsCompleted()}};
  if (const std::optional<int64_t> bytes = residentBytes()) line["residentBytes"] = *bytes;
  std::printf("%s\n", line.dump().c_str());
}

// `--autoplay`: the bot plays. Headless, it prints one JSON line per attempt
// and ends the run after `--levels` completed levels or the last attempt at
// one; in a window it plays on from level to level.
AutoplayBot* startAutoplay(const AppOptions& o, World& world, Engine& engine, bool headless) {
  if (!o.autoplay) return nullptr;
  AutoplayBot& bot = AutoplayBot::create(world);
  bot.maxAttempts = o.attempts;
  bot.levelsToPlay = o.levels;
  bot.playOn = !headless;
  bot.attemptEnded = [&bot, reported = 0](const AutoplayBot::Attempt& a) mutable {
    std::printf("%s\n", AutoplayBot::toJsonLine(a).c_str());
    const int played = bot.levelsPlayed();
    if (bot.levelsToPlay >= 10 && played != reported && played % 10 == 0) reportMemory(bot);
    reported = played;
    std::fflush(stdout);
  };
  bot.runOver = [&engine] { engine.quit(); };
  return &bot;
}

// Headless autoplay: 0 when every level asked for was completed, 3 when
// the attempts at any ran out; a run cut short by --frames is not a failure.
int autoplayExitCode(const AutoplayBot* bot) {
  if (!bot || !bot->finished() || bot->levelsCompleted() >= bot->levelsToPlay) return 0;
  return 3;
}

// The data directory, locked for this process. Null when another process
// has it: the run must end before touching the store.
std::unique_ptr<Platform> openPlatform(const AppOptions& o) {
  DataDir dir = DataDir::resolve(o.dataDir);
  DirectoryLock::Outcome outcome;
  std::string message;
  auto lock = DirectoryLock::acquire(dir.path(), outcome, message);
  if (outcome == DirectoryLock::Outcome::inUse) {
    log::error("Data directory: " + message + "; close it or give another --data-dir");
    return nullptr;
  }
  if (outcome == DirectoryLock::Outcome::unavailable && !dir.path().empty())
    log::warn("Data directory: " + message + "; running without the lock");
  return std::make_unique<Platform>(std::move(dir), std::move(lock));
}
}  // namespace

int runGame(const AppOptions& options) {
  Random::seed(options.seed ? *options.seed : (uint64_t{std::random_device{}()} << 32) ^ std::random_device{}());
  const std::unique_ptr<Platform> platform = openPlatform(options);
  if (!platform) return kExitDataDirInUse;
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
  world.loadSceneNow(content::kStartupScene);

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
