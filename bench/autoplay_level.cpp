// A whole level played headless by the autoplay bot, as the command line
// runs it: the play scene from its title screen (the bot presses play)
// through the level to the next-level press, with physics, input and the
// silent audio system. Reports game seconds simulated per wall second
// (goal: at least 100 on one core) and the process's peak resident memory
// (goal: under 150 MB), for a short level and longer, crowded ones.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

#include "content/collision_layers.h"
#include "content/scenes.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/key_value_store.h"
#include "engine/render/screen.h"
#include "play/autoplay_bot.h"
#include "state/app_state.h"
#include "state/scene_names.h"

namespace {

// Frames allowed for one level (ten minutes of real time): a stuck run stops.
constexpr int kFrameCap = 60 * 600;

double peakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// One fresh launch at `level`, played to the end of the bot's run.
struct LevelRun {
  explicit LevelRun(int level) {
    eg::Time::reset();
    eg::Random::seed(uint64_t(level));
    eg::Screen::reset();
    AppState::resetForNewProcess();
    eg::KeyValueStore::setCurrent(store.get());
    store->setInt(AppState::key_highestLevelCompleted, level - 1);
    AppState::LoadStoredProgress();
    AppState::gameState = AppState::GameState::introScreen;
    content::applyCollisionLayers();
    content::registerScenes();
    world.loadSceneNow(GameScenes::kPlay);
    bot.runOver = [this] { engine.quit(); };
  }
  ~LevelRun() {
    world.destroyAll();
    eg::KeyValueStore::setCurrent(nullptr);
  }
  void play() { engine.runHeadless(kFrameCap); }

  std::unique_ptr<eg::KeyValueStore> store = eg::KeyValueStore::inMemory();
  eg::World world;
  eg::Engine engine{world};
  eg::PhysicsSystem physics{world};
  eg::Input input{world};
  eg::AudioSystem audio{world, eg::AudioSystem::Device::none};
  AutoplayBot& bot = AutoplayBot::create(world);
};

void BM_AutoplayLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  double gameSeconds = 0;
  bool completed = true;
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<LevelRun>(level);
    state.ResumeTiming();
    run->play();
    state.PauseTiming();
    gameSeconds += eg::Time::time();
    completed = completed && run->bot.completed();
    run.reset();
    state.ResumeTiming();
  }
  state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
  state.counters["peak_rss_MB"] = peakResidentMegabytes();
  state.counters["completed"] = completed ? 1 : 0;
}
// Level 1: the first, short track; level 5: a longer one with about 150
// blocks; level 57: the most blocks of the first 60 (about 310).
BENCHMARK(BM_AutoplayLevel)->Arg(1)->Arg(5)->Arg(57)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

