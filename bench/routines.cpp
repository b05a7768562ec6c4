// Routine scheduler costs: resuming a waiting routine, and heap allocations
// per frame of a headless scene running 1,000 routines (goal: none once the
// slot table and frame pool have warmed up).
#include <benchmark/benchmark.h>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "support/allocation_counter.h"

namespace {

using eg::Routine;

constexpr int kRoutines = 1000;

Routine everyFrame(uint64_t& steps) {
  for (;;) {
    ++steps;
    co_await eg::WaitFrame{};
  }
}

Routine nested() { co_await eg::WaitFrame{}; }

// A mix like a play scene's: scaled and real waits, a nested routine.
Routine mixed(uint64_t& steps, float seconds) {
  for (;;) {
    ++steps;
    co_await eg::WaitSeconds{seconds};
    co_await nested();
    co_await eg::WaitRealSeconds{seconds * 0.5f};
    co_await eg::WaitFrame{};
  }
}

Routine shortLived(uint64_t& steps) {
  ++steps;
  co_await eg::WaitSeconds{0.05f};
  ++steps;
}

// Runs one long routine, and every 10th frame starts a short one that ends
// soon after: frames and slots are handed back and reused.
struct Runner : eg::Component {
  uint64_t steps = 0;
  bool churn = false;
  float seconds = 0.05f;
  void onStart() override { startRoutine(mixed(steps, seconds)); }
  void onFrame() override {
    if (churn && eg::Time::frameCount() % 10 == 0) startRoutine(shortLived(steps));
  }
};

struct Host : eg::Component {};

// Each frame resumes every one of `count` routines once.
void BM_ResumeWaitingRoutine(benchmark::State& state) {
  eg::Time::reset();
  eg::World world;
  eg::Engine engine(world);
  auto& host = world.createNode("host").add<Host>();
  uint64_t steps = 0;
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) host.startRoutine(everyFrame(steps));
  engine.runHeadless(10);
  const uint64_t before = steps;
  for (auto _ : state) engine.frame(eg::Engine::kHeadlessFrame);
  const double resumes = static_cast<double>(steps - before);
  state.counters["resumes_per_frame"] = resumes / static_cast<double>(state.iterations());
  state.counters["per_resume"] = benchmark::Counter(resumes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ResumeWaitingRoutine)->Arg(1)->Arg(kRoutines);

// A frame where 1,000 routines wait on a timer that is not yet due: the
// cost of looking at them.
void BM_FrameWithRoutinesNotDue(benchmark::State& state) {
  eg::Time::reset();
  eg::World world;
  eg::Engine engine(world);
  auto& host = world.createNode("host").add<Host>();
  uint64_t steps = 0;
  for (int i = 0; i < kRoutines; ++i) host.startRoutine(mixed(steps, 1e6f));
  engine.runHeadless(10);
  for (auto _ : state) engine.frame(eg::Engine::kHeadlessFrame);
  state.counters["per_routine"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRoutines,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithRoutinesNotDue);

// Heap allocations per frame of a headless scene of 1,000 routine-running
// components, after a second of warm-up. The figure to watch is
// allocs_per_frame: it should be 0.
void BM_AllocationsPerFrame1000Routines(benchmark::State& state) {
  eg::Time::reset();
  eg::Random::seed(1);
  const uint64_t atSetUp = bench::heapAllocations();
  eg::World world;
  eg::Engine engine(world);
  eg::Time::setTimeScale(2);  // as in play
  for (int i = 0; i < kRoutines; ++i) {
    auto& r = world.createNode("runner").add<Runner>();
    r.churn = i % 4 == 0;
    r.seconds = 0.02f + 0.001f * static_cast<float>(i % 50);
  }
  engine.runHeadless(60);
  // Proves the counter sees this code's allocations at all.
  state.counters["setup_allocs"] = static_cast<double>(bench::heapAllocations() - atSetUp);
  uint64_t steps = 0;
  for (const Runner* r : world.findComponents<Runner>()) steps -= r->steps;
  uint64_t counted = 0, frames = 0;
  for (auto _ : state) {
    const uint64_t before = bench::heapAllocations();
    engine.frame(eg::Engine::kHeadlessFrame);
    counted += bench::heapAllocations() - before;
    ++frames;
  }
  for (const Runner* r : world.findComponents<Runner>()) steps += r->steps;
  state.counters["allocs_per_frame"] = static_cast<double>(counted) / static_cast<double>(frames);
  state.counters["steps_per_frame"] = static_cast<double>(steps) / static_cast<double>(frames);
  state.counters["routines"] = static_cast<double>(world.routines().runningCount());
}
BENCHMARK(BM_AllocationsPerFrame1000Routines);

}  // namespace
