// Headless simulation speed of a full level with the autoplay bot playing:
// the game's own start-up (sound synthesis, startup scene, title screen),
// the bot pressing play and holding its finger down to the end of one
// attempt, as `edgegunner --headless --autoplay --level L --attempts 1`
// runs it. Counters: game seconds per wall second (goal: at least 100 on
// one core) and the process's peak resident memory (goal: under 150 MB).
//
// One run per level; a fixed seed, so each run is the same game.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "content/collision_layers.h"
#include "content/scenes.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/settings.h"
#include "engine/render/screen.h"
#include "play/autoplay_bot.h"
#include "state/app_state.h"

namespace {

double peakRssMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

struct Run {
  double gameSeconds = 0;
  bool completed = false;
  int physicsSteps = 0;
};

// One headless run of `level` with the bot, set up as the game binary does.
Run playLevel(int level) {
  eg::Time::reset();
  eg::Random::seed(1);
  AppState::resetForNewProcess();
  const std::string dataDir = (std::filesystem::temp_directory_path() / "eg_bench_level_sim").string();
  std::filesystem::remove_all(dataDir);
  const eg::Settings settings = eg::Settings::load(eg::DataDir::resolve(dataDir));
  eg::Settings::setCurrent(&settings);
  const auto store = eg::KeyValueStore::inMemory();
  eg::KeyValueStore::setCurrent(store.get());
  store->setInt(AppState::key_highestLevelCompleted, level - 1);

  Run run;
  {
    eg::World world;
    eg::Engine engine(world);
    content::applyCollisionLayers();
    eg::PhysicsSystem physics(world);
    eg::Input input(world);
    eg::Screen::setSize(540, 960);
    eg::AudioSystem audio(world, eg::AudioSystem::Device::none);
    content::registerScenes();
    world.loadSceneNow(content::kStartupScene);
    AutoplayBot& bot = AutoplayBot::create(world);
    bot.maxAttempts = 1;
    bot.runOver = [&engine] { engine.quit(); };
    engine.runHeadless(60 * 60 * 10);  // ten real minutes at most
    run.gameSeconds = eg::Time::time();
    run.completed = bot.completed();
    run.physicsSteps = static_cast<int>(engine.physicsStepsRun());
    world.destroyAll();
  }
  eg::KeyValueStore::setCurrent(nullptr);
  eg::Settings::setCurrent(nullptr);
  std::filesystem::remove_all(dataDir);
  return run;
}

void BM_LevelWithBot(benchmark::State& state) {
  eg::log::setQuiet(true);
  const int level = static_cast<int>(state.range(0));
  Run run;
  double wallSeconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    run = playLevel(level);
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["game_s"] = run.gameSeconds;
  state.counters["game_s_per_wall_s"] = run.gameSeconds * runs / wallSeconds;
  state.counters["steps"] = run.physicsSteps;
  state.counters["peak_rss_MB"] = peakRssMegabytes();
  state.SetLabel("level " + std::to_string(level) + (run.completed ? ": complete" : ": died"));
}
BENCHMARK(BM_LevelWithBot)->Arg(5)->Arg(12)->Arg(30)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
