#include "app/game_app.h"

#include <cstdio>
#include <nlohmann/json.hpp>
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
#include "engine/platform/directory_lock.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/platform.h"
#include "engine/platform/process_memory.h"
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

// `--level L` starts at L when the progress is loaded; the stored progress
// only ever rises from it.
void applyStartLevel(const AppOptions& o) {
  if (o.level) AppState::requestedStartLevel = *o.level;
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

// One line every ten levels of a `--levels` run, so a soak run shows
// whether memory grows from level to level.
void reportMemory(const AutoplayBot& bot) {
  nlohmann::ordered_json line{{"levelsPlayed", bot.levelsPlayed()}, {"levelsCompleted", bot.levelsCompleted()}};
  if (const std::optional<int64_t> bytes = residentBytes()) line["residentBytes"] = *bytes;
  std::printf("%s\n", line.dump().c_str());
}

// `--autoplay`: the bot plays. Headless, it prints one JSON line per attempt
// and ends the run after `--levels` levels, each completed or out of
// attempts; in a window it plays on from level to level. In a replay it
// plays exactly as it did, but its finger goes nowhere: the recorded finger
// drives the game.
AutoplayBot* startAutoplay(const AppOptions& o, World& world, Engine& engine) {
  if (!o.autoplay) return nullptr;
  AutoplayBot& bot = AutoplayBot::create(world);
  bot.maxAttempts = o.attempts;
  bot.levelsToPlay = o.levels;
  bot.playOn = !o.headless;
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

// Holds the data directory for this process. False when another game has
// it: the run must end before it touches anything there, its log included.
bool lockDataDir(const DataDir& dir, std::unique_ptr<DirectoryLock>& lock) {
  DirectoryLock::Outcome outcome;
  std::string message;
  lock = DirectoryLock::acquire(dir.path(), outcome, message);
  if (outcome == DirectoryLock::Outcome::inUse) {
    log::error("Data directory: " + message + "; close it or give another --data-dir");
    return false;
  }
  if (outcome == DirectoryLock::Outcome::unavailable && !dir.path().empty())
    log::warn("Data directory: " + message + "; running without the lock");
  return true;
}

// How the run is fed: live (and recorded) or from a run file.
struct Feed {
  std::optional<RunHeader> record;  // live: the header of what is recorded
  std::string runsDir;              // live: the ring of the last runs
  const RunFile* replay = nullptr;  // a replay: the run
};

// A replay that parts from its run, or ends before it did, has not played
// back the same: most likely another build of the game recorded it.
int replayEnd(const RunPlayer& player, const RunFile& run, const std::string& path) {
  std::string problem = player.divergence();
  if (problem.empty() && player.endedEarly())
    problem = "the game ended at frame " + std::to_string(player.frame()) + " of " + std::to_string(run.frames);
  if (!problem.empty()) {
    std::fprintf(
        stderr,
        "edgegunner: %s does not play back as recorded: %s (was it recorded by another build of edgegunner %s?)\n",
        path.c_str(), problem.c_str(), run.header.gameVersion.c_str());
    return 2;
  }
  log::info("Replay: played " + std::to_string(player.frame()) + " of " + std::to_string(run.frames) + " frames of " +
            path);
  return 0;
}

// One run of the game, live or replayed: both set up in the same order, so
// a replay meets exactly the start its run met. `launch` holds the options
// that shape play (the run's own in a replay), `options` how to show it.
int runSession(const AppOptions& launch, const AppOptions& options, const Feed& feed) {
  applyStartLevel(launch);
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
  if (feed.replay) player.emplace(*feed.replay, engine, input, kReplayOnlyLayers);
  const int frames = options.frames < 0 ? INT32_MAX : options.frames;
  // Every picture of a replay says so: the window's and a screenshot's.
  if (player && !options.headless) content::showReplayBanner(world, options.replaySpeed);

  int code = 0;
  if (headless) {
    if (player) player->playFor(frames);
    else engine.runHeadless(frames);
    code = autoplayExitCode(bot);
    if (!options.screenshot.empty() && !renderScreenshot(world, Screen::width(), Screen::height(), options.screenshot))
      code = 1;
  } else {
    code = runWindowed(options, world, engine, player ? &*player : nullptr);
  }
  if (player)
    if (const int parted = replayEnd(*player, *feed.replay, options.replay)) code = parted;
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
  // A replay writes nothing: a run file that is refused leaves no trace.
  if (!options.replay.empty()) return replayRun(options, DataDir::locate(options.dataDir));
  const DataDir dir = DataDir::resolve(options.dataDir);
  const uint64_t seed =
      options.seed ? *options.seed : (uint64_t{std::random_device{}()} << 32) ^ std::random_device{}();
  Random::seed(seed);
  std::unique_ptr<DirectoryLock> lock;  // held until the platform below has closed
  if (!lockDataDir(dir, lock)) return kExitDataDirInUse;
  Platform platform(dir);
  logStoredProgress();
  AppOptions launch = options;
  launch.headless = options.headless || !options.screenshot.empty();
  Feed feed;
  // The ring keeps a player's last runs. A headless run (the bot's, the
  // tools', a soak of hundreds of levels) repeats from its seed, so it keeps
  // a tape only when asked: a run file starts at launch and grows with it.
  if (!launch.headless) feed.runsDir = dir.runsPath();
  if (!feed.runsDir.empty() || !options.record.empty()) feed.record = launchHeader(launch, seed);
  return runSession(launch, options, feed);
}

}  // namespace eg::app
