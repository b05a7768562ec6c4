// Building a level: the largest level of the first 200 (most records) from
// its snippet texts to every node created, in a fresh scene with physics,
// as the play scene does before its first frame. Goal: under half a 60 Hz
// frame (8 ms).
#include <benchmark/benchmark.h>

#include "content/shooter_level.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "level/level_item_records.h"
#include "state/app_state.h"

namespace {

void setLevel(int level) {
  AppState::HighestLevelCompleted(level - 1);
  AppState::currentLevelNumber = level;
}

// The level whose snippets hold the most records.
int largestLevel(int& records) {
  int best = 1;
  records = 0;
  for (int level = 1; level <= 200; ++level) {
    setLevel(level);
    eg::World scratch;
    auto& manager = scratch.createNode("Manager").add<ShooterLevelManager>();
    int count = 0;
    for (const std::string& n : manager.LoadSnippetNumbersInThisLevel())
      if (auto text = ShooterLevelManager::loadSnippetText(n))
        count += static_cast<int>(readLevelItemRecords(*text, RecordKeepRule::snippet).records.size());
    if (count > records) records = count, best = level;
  }
  return best;
}

// `firstStep`: also the first physics step, which builds the Bullet side
// of every body and collider the assembly made.
void assemble(benchmark::State& state, bool firstStep) {
  int records = 0;
  const int level = largestLevel(records);
  for (auto _ : state) {
    state.PauseTiming();
    setLevel(level);
    auto world = std::make_unique<eg::World>();
    auto physics = std::make_unique<eg::PhysicsSystem>(*world);
    state.ResumeTiming();
    content::addShooterLevel(*world);
    world->startPending();  // the assembly and every created object's set-up
    if (firstStep) physics->physicsStep(1.0f / 60);
    state.PauseTiming();
    benchmark::DoNotOptimize(ShooterLevelManager::numberOfBlocksInLevel);
    physics.reset();
    world.reset();
    state.ResumeTiming();
  }
  state.SetLabel("level " + std::to_string(level) + ": " + std::to_string(records) + " records, " +
                 std::to_string(ShooterLevelManager::numberOfBlocksInLevel) + " blocks");
}
void BM_AssembleLargestLevel(benchmark::State& state) { assemble(state, false); }
void BM_AssembleLargestLevelAndFirstPhysicsStep(benchmark::State& state) { assemble(state, true); }
BENCHMARK(BM_AssembleLargestLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssembleLargestLevelAndFirstPhysicsStep)->Unit(benchmark::kMillisecond);

}  // namespace
