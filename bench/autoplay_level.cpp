// A whole level played headless by the autoplay bot, as the command line
// runs it: the play scene from its title screen (the bot presses play)
// through the level to the next-level press, with physics, input and the
// silent audio system. Reports game seconds simulated per wall second
// (goal: at least 100 on one core), heap allocations per frame in steady
// play (goal: none; from one second after play starts to its end) and the
// process's peak resident memory, for a short level and crowded ones.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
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
#include "support/allocation_counter.h"

namespace {

// Frames allowed for one level (ten minutes of real time): a stuck run stops.
constexpr int kFrameCap = 60 * 600;
// Play counts as steady from this many frames after it starts (one second).
constexpr int kSettlingFrames = 60;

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
  // Runs the level like runHeadless, counting the allocations of each
  // frame of steady play.
  void play() {
    int playingFrames = 0;
    for (int i = 0; i < kFrameCap && !engine.quitting(); ++i) {
      const uint64_t before = bench::heapAllocations();
      engine.frame(eg::Engine::kHeadlessFrame);
      const bool playing = AppState::gameState == AppState::GameState::playing;
      playingFrames = playing ? playingFrames + 1 : 0;
      if (playingFrames <= kSettlingFrames) continue;
      const uint64_t made = bench::heapAllocations() - before;
      ++steadyFrames;
      steadyAllocations += made;
      worstFrame = std::max(worstFrame, made);
      framesThatAllocated += made > 0;
    }
  }

  std::unique_ptr<eg::KeyValueStore> store = eg::KeyValueStore::inMemory();
  eg::World world;
  eg::Engine engine{world};
  eg::PhysicsSystem physics{world};
  eg::Input input{world};
  eg::AudioSystem audio{world, eg::AudioSystem::Device::none};
  AutoplayBot& bot = AutoplayBot::create(world);
  uint64_t steadyFrames = 0, steadyAllocations = 0, worstFrame = 0, framesThatAllocated = 0;
};

void BM_AutoplayLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  double gameSeconds = 0;
  bool completed = true;
  uint64_t steadyFrames = 0, steadyAllocations = 0, worstFrame = 0, framesThatAllocated = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<LevelRun>(level);
    state.ResumeTiming();
    run->play();
    state.PauseTiming();
    gameSeconds += eg::Time::time();
    completed = completed && run->bot.completed();
    steadyFrames += run->steadyFrames;
    steadyAllocations += run->steadyAllocations;
    worstFrame = std::max(worstFrame, run->worstFrame);
    framesThatAllocated += run->framesThatAllocated;
    run.reset();
    state.ResumeTiming();
  }
  state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
  const double frames = static_cast<double>(std::max<uint64_t>(steadyFrames, 1));
  state.counters["allocs_per_frame"] = static_cast<double>(steadyAllocations) / frames;
  state.counters["allocs_worst_frame"] = static_cast<double>(worstFrame);
  state.counters["frames_allocating_pct"] = 100.0 * static_cast<double>(framesThatAllocated) / frames;
  state.counters["peak_rss_MB"] = peakResidentMegabytes();
  state.counters["completed"] = completed ? 1 : 0;
}
// Level 1: the first, short track; 12: the first of the harder set; 41 and
// 45: long, crowded ones; 57: the most blocks of the first 60 (about 310).
BENCHMARK(BM_AutoplayLevel)
    ->Arg(1)
    ->Arg(12)
    ->Arg(41)
    ->Arg(45)
    ->Arg(57)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
