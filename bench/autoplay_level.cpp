// A whole level played headless by the autoplay bot, as the command line
// runs it: the play scene from its title screen (the bot presses play)
// through the level to the next-level press, with physics, input and the
// silent audio system. Reports game seconds simulated per wall second
// (goal: at least 100 on one core), heap allocations per frame in steady
// play (from one second after play starts until the gun dies or reaches the
// finish) and the process's peak resident memory, for a short level and
// crowded ones. The allocation goal is none on steady frames, except a few
// on frames that throw debris (and the frame after, when its bodies are
// built): those are counted apart, with their worst.
//
// EG_ALLOC_STACKS=FILE writes the call stack of every allocation on a
// steady frame without debris to FILE (addresses: read them with
// `addr2line -f -C -i -e build/bench_autoplay_level`).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "actors/debris.h"
#include "actors/gun.h"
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
#include "engine/platform/key_value_store.h"
#include "engine/render/screen.h"
#include "play/autoplay_bot.h"
#include "play/controller.h"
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
    store->setInt(AppState::key_coinCount, 0);  // a player who has played before has this key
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
    bool debrisLastFrame = false;
    const bool recordStacks = std::getenv("EG_ALLOC_STACKS") != nullptr;
    for (int i = 0; i < kFrameCap && !engine.quitting(); ++i) {
      const bool steady = playingFrames >= kSettlingFrames && !playEnded();
      const uint64_t before = bench::heapAllocations();
      const uint64_t thrown = debrisThrowCount();
      bench::recordAllocationStacks(recordStacks && steady && !debrisLastFrame);
      engine.frame(eg::Engine::kHeadlessFrame);
      bench::recordAllocationStacks(false);
      const bool debris = debrisThrowCount() != thrown;
      const bool withDebris = debris || debrisLastFrame;
      debrisLastFrame = debris;
      const bool playing = AppState::gameState == AppState::GameState::playing;
      playingFrames = playing ? playingFrames + 1 : 0;
      // The frame the gun dies or finishes already belongs to what follows.
      const bool counted = steady && playing && !playEnded();
      if (recordStacks) bench::closeAllocationStacks(counted && !withDebris);
      if (!counted) continue;
      const uint64_t made = bench::heapAllocations() - before;
      ++steadyFrames;
      steadyAllocations += made;
      worstFrame = std::max(worstFrame, made);
      framesThatAllocated += made > 0;
      if (withDebris) {
        ++debrisFrames;
        worstDebrisFrame = std::max(worstDebrisFrame, made);
      } else {
        allocationsWithoutDebris += made;
      }
    }
  }
  static bool playEnded() {
    const auto* c = ShooterPlaySceneController::staticRef;
    return c && c->gunScript && (c->gunScript->died || c->gunScript->reachedTheFinish);
  }

  std::unique_ptr<eg::KeyValueStore> store = eg::KeyValueStore::inMemory();
  eg::World world;
  eg::Engine engine{world};
  eg::PhysicsSystem physics{world};
  eg::Input input{world};
  eg::AudioSystem audio{world, eg::AudioSystem::Device::none};
  AutoplayBot& bot = AutoplayBot::create(world);
  uint64_t steadyFrames = 0, steadyAllocations = 0, worstFrame = 0, framesThatAllocated = 0;
  uint64_t allocationsWithoutDebris = 0, debrisFrames = 0, worstDebrisFrame = 0;
};

struct Summary {
  int level;
  uint64_t steadyFrames, allocationsWithoutDebris, debrisFrames, worstDebrisFrame;
};
std::vector<Summary>& summaries() {
  static std::vector<Summary> all;
  return all;
}

void BM_AutoplayLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  double gameSeconds = 0;
  bool completed = true;
  uint64_t steadyFrames = 0, steadyAllocations = 0, worstFrame = 0, framesThatAllocated = 0;
  uint64_t allocationsWithoutDebris = 0, debrisFrames = 0, worstDebrisFrame = 0;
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
    allocationsWithoutDebris += run->allocationsWithoutDebris;
    debrisFrames += run->debrisFrames;
    worstDebrisFrame = std::max(worstDebrisFrame, run->worstDebrisFrame);
    run.reset();
    state.ResumeTiming();
  }
  state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
  const double frames = static_cast<double>(std::max<uint64_t>(steadyFrames, 1));
  state.counters["allocs_per_frame"] = static_cast<double>(steadyAllocations) / frames;
  state.counters["allocs_worst_frame"] = static_cast<double>(worstFrame);
  state.counters["frames_allocating_pct"] = 100.0 * static_cast<double>(framesThatAllocated) / frames;
  state.counters["allocs_no_debris"] = static_cast<double>(allocationsWithoutDebris);
  state.counters["debris_frames"] = static_cast<double>(debrisFrames);
  state.counters["allocs_worst_debris_frame"] = static_cast<double>(worstDebrisFrame);
  summaries().push_back({level, steadyFrames, allocationsWithoutDebris, debrisFrames, worstDebrisFrame});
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

// The benchmark's table, then the allocation goal stated plainly per level.
int main(int argc, char** argv) {
  eg::log::setQuiet(true);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  for (const Summary& s : summaries())
    std::printf(
        "level %d: %llu steady frames; allocations on those without a debris spawn: %llu (goal 0); "
        "%llu frames with debris, at most %llu allocations on one\n",
        s.level, static_cast<unsigned long long>(s.steadyFrames),
        static_cast<unsigned long long>(s.allocationsWithoutDebris), static_cast<unsigned long long>(s.debrisFrames),
        static_cast<unsigned long long>(s.worstDebrisFrame));
  benchmark::Shutdown();
  return 0;
}
