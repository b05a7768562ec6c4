#include "app/game_app.h"

#include <cstdio>
#include <optional>
#include <random>

#include "app/run_recording.h"
#include "app/windowed.h"
#include "content/collision_layers.h"
#include "content/replay_banner.h"
#include "content/scenes.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/run_player.h"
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
// Everything the platform gives the game, closed (store last) when the run ends.
struct Platform {
  // The player's own: the store, settings and analytics of the data directory.
  explicit Platform(const DataDir& dir)
      : logging(!dir.path().empty() && log::openFile(dir.logPath())),
        store(dir.path().empty() ? KeyValueStore::inMemory() : KeyValueStore::open(dir.storePath())),
        settings(Settings::load(dir)) {
    if (!dir.path().empty()) analytics = std::make_unique<JsonLinesAnalytics>(dir.analyticsPath());
    install();
  }
  // A replay's scratch: the run's stored values and settings, in memory
  // only, so playing a run back never touches the player's progress.
  explicit Platform(const RunHeader& run)
      : store(KeyValueStore::inMemory()), settings(Settings::fromJson(run.settings)) {
    for (const RunStoredValue& v : run.store) {
      if (v.isText) store->setString(v.key, v.text);
      else store->setInt(v.key, v.number);
    }
    install();
  }
  ~Platform() {
    Analytics::setCurrent(nullptr);
    Settings::setCurrent(nullptr);
    KeyValueStore::setCurrent(nullptr);
    log::closeFile();
  }
  void install() {
    KeyValueStore::setCurrent(store.get());
    Settings::setCurrent(&settings);
    if (analytics) Analytics::setCurrent(analytics.get());
  }
  bool logging = false;  // opened before the store and settings, so their lines are in the file
  std::unique_ptr<KeyValueStore> store;
  Settings settings;
  std::unique_ptr<JsonLinesAnalytics> analytics;
};

// `--level L` starts at L by recording L - 1 as the highest level completed.
void applyStartLevel(const AppOptions& o) {
  if (!o.level) return;
  KeyValueStore::current().setInt(AppState::key_highestLevelCompleted, *o.level - 1);
}

// What the store holds at start, in one line: the first thing to look at
// when a player's progress seems lost.
void logStoredProgress() {
  const KeyValueStore& store = KeyValueStore::current();
  log::info("Stored progress: " + std::to_string(store.getInt(AppState::key_coinCount)) +
            " coins, highest level completed " + std::to_string(store.getInt(AppState::key_highestLevelCompleted)));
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
// it plays on from level to level. In a replay it plays exactly as it did,
// but its finger goes nowhere: the recorded finger drives the game.
AutoplayBot* startAutoplay(const AppOptions& o, World& world, Engine& engine) {
  if (!o.autoplay) return nullptr;
  AutoplayBot& bot = AutoplayBot::create(world);
  bot.maxAttempts = o.attempts;
  bot.playOn = !o.headless;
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

// How the run is fed: live (and recorded) or from a run file.
struct Feed {
  std::optional<RunHeader> record;  // live: the header of what is recorded
  std::string runsDir;              // live: the ring of the last runs
  const RunFile* replay = nullptr;  // a replay: the run
};

// A replay that ends before its run did has not played back the same.
int replayEnd(const RunPlayer& player, const RunFile& run, const std::string& path) {
  if (player.endedEarly()) {
    log::error("Replay: the game ended at frame " + std::to_string(player.frame()) + " of " +
               std::to_string(run.frames) + "; " + path + " did not play back as recorded");
    return 1;
  }
  log::info("Replay: played " + std::to_string(player.frame()) + " of " + std::to_string(run.frames) + " frames of " +
            path);
  return 0;
}

// One run of the game, live or replayed: both set up in the same order, so
// a replay meets exactly the start its run met. `launch` holds the options
// that shape play (the run's own in a replay), `options` how to show it.
int runSession(const AppOptions& launch, const AppOptions& options, const Feed& feed) {
  applyTestSnippet(launch);
  World world;
  Engine engine(world);
  content::applyCollisionLayers();
  PhysicsSystem physics(world);
  Input input(world);  // both modes: the bot and tests drive the same finger
  if (feed.replay) RunPlayer::applyScreen(feed.replay->header.screen);
  else Screen::setSize(launch.width, launch.height);
  // A screenshot run draws offscreen after its frames: no window, no device.
  const bool headless = options.headless || !options.screenshot.empty();
  AudioSystem audio(world, headless ? AudioSystem::Device::none : AudioSystem::Device::open);
  content::registerScenes();
  world.loadSceneNow(GameScenes::kStartup);

  const AutoplayBot* bot = startAutoplay(launch, world, engine);
  std::optional<RunRecorder> recorder;
  if (feed.record) recorder.emplace(world, input, *feed.record, options.record, feed.runsDir);
  std::optional<RunPlayer> player;
  if (feed.replay) player.emplace(*feed.replay, engine, input);
  const int frames = options.frames < 0 ? INT32_MAX : options.frames;

  int code = 0;
  if (headless) {
    if (player) player->playFor(frames);
    else engine.runHeadless(frames);
    code = autoplayExitCode(bot);
    if (!options.screenshot.empty() && !renderScreenshot(world, Screen::width(), Screen::height(), options.screenshot))
      code = 1;
  } else {
    if (player) content::showReplayBanner(world, options.replaySpeed);
    code = runWindowed(options, world, engine, player ? &*player : nullptr);
  }
  if (player && code == 0) code = replayEnd(*player, *feed.replay, options.replay);
  if (recorder) recorder->finish();
  world.destroyAll();
  platform::shutdown();
  return code;
}

// `--replay FILE|last`: the run's own start, a scratch store, the recorded input.
int replayRun(const AppOptions& options, const DataDir& dir) {
  std::string path = options.replay;
  if (path == "last") {
    const std::optional<std::string> newest = newestRun(dir.runsPath());
    if (!newest) {
      std::fprintf(stderr, "edgegunner: no run to replay: %s holds none yet\n",
                   dir.runsPath().empty() ? "the data directory" : dir.runsPath().c_str());
      return 2;
    }
    path = *newest;
  }
  const RunFileRead read = loadRunFile(path, EG_VERSION);
  if (!read.ok()) {
    std::fprintf(stderr, "edgegunner: %s\n", read.error.c_str());
    return 2;
  }
  Random::seed(read.run.header.seed);
  Platform platform(read.run.header);
  AppOptions shown = options;
  shown.replay = path;
  shown.width = read.run.header.screen.width;
  shown.height = read.run.header.screen.height;
  Feed feed;
  feed.replay = &read.run;
  return runSession(launchOptions(read.run.header), shown, feed);
}
}  // namespace

int runGame(const AppOptions& options) {
  log::setConsoleLevel(options.verbose ? log::Level::info : log::Level::warning);
  const DataDir dir = DataDir::resolve(options.dataDir);
  if (!options.replay.empty()) return replayRun(options, dir);
  const uint64_t seed =
      options.seed ? *options.seed : (uint64_t{std::random_device{}()} << 32) ^ std::random_device{}();
  Random::seed(seed);
  Platform platform(dir);
  applyStartLevel(options);
  logStoredProgress();
  AppOptions launch = options;
  launch.headless = options.headless || !options.screenshot.empty();
  Feed feed;
  feed.record = launchHeader(launch, seed);
  feed.runsDir = dir.runsPath();
  return runSession(launch, options, feed);
}

}  // namespace eg::app
