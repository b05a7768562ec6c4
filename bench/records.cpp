// Level record reading and writing speed, on a snippet-sized text laid out
// the way the editor writes one: markers, floors, walls, stacks of blocks
// with two- and three-decimal positions, and a few targets.
#include <benchmark/benchmark.h>

#include "engine/core/random.h"
#include "level/level_item_records.h"

namespace {

// Each call draws three numbers from the shared random generator for the colour, so adding,
// dropping or reordering calls changes the colours and positions of the records made after it.
LevelItemRecord item(LevelItemType type, eg::Vec3 scale, float yaw, eg::Vec3 position) {
  LevelItemRecord r;
  r.type = type;
  r.scale = scale;
  r.rotation = {0, yaw, 0};
  r.position = position;
  r.color = {eg::Random::range(0.0f, 1.0f), eg::Random::range(0.0f, 1.0f), eg::Random::range(0.0f, 1.0f), 1};
  return r;
}

// Rounded like positions typed or snapped in an editor.
float snapped(float v, float grid) { return std::round(v / grid) * grid; }

// Reseeding on entry makes each call return the same 113 records, so the reading and writing
// benchmarks measure the same data: 1 start, 4 floors, 8 walls, 12 stacks of 8, 3 targets and 1
// end.
std::vector<LevelItemRecord> snippetRecords() {
  eg::Random::seed(7);
  std::vector<LevelItemRecord> records;
  records.push_back(item(LevelItemType::snippetStart, {1, 1, 1}, 0, {0, 0, 2}));
  // Centres at z 7.5, 17.5, 27.5 and 37.5 are 10 apart, matching the z scale of 10.
  for (int i = 0; i < 4; ++i) records.push_back(item(LevelItemType::floor, {6, 1, 10}, 0, {0, 0, 7.5f + 10 * i}));
  for (int i = 0; i < 8; ++i)
    records.push_back(
        item(LevelItemType::ringWall, {1, 2.5f, 4}, i % 2 ? 90.0f : 270.0f, {i % 2 ? 3.1f : -3.1f, 1, 5.0f * i}));
  const LevelItemType shapes[] = {LevelItemType::cube,      LevelItemType::jengaBlock, LevelItemType::cylinder,
                                  LevelItemType::rectancle, LevelItemType::pyramid,    LevelItemType::longJenga};
  for (int stack = 0; stack < 12; ++stack) {
    // Drawn once per stack, so its eight blocks share one x and z and differ only in height,
    // shape, yaw and colour.
    const float x = snapped(eg::Random::range(-2.0f, 2.0f), 0.01f), z = snapped(eg::Random::range(8, 38), 0.001f);
    for (int level = 0; level < 8; ++level) {
      // The shape list is entered one place later for each stack: stack 2 starts at pyramid's
      // neighbour rectancle only after shifting past index 2, and wraps to cube at level 4.
      // Heights run from 0.375, half a block, to 5.625.
      LevelItemRecord r = item(shapes[(stack + level) % 6], eg::Vec3{0.75f}, snapped(eg::Random::range(0, 359), 0.5f),
                               {x, 0.375f + 0.75f * level, z});
      r.floatParam1 = level == 0 ? 1.5f : 0;
      records.push_back(r);
    }
  }
  LevelItemRecord bomb = item(LevelItemType::bomb, {1, 1, 1}, 0, {0.5f, 0.5f, 20.25f});
  bomb.floatParam1 = 2500;
  records.push_back(bomb);
  LevelItemRecord gun = item(LevelItemType::enemyGun, {1, 1, 1}, 180, {-1.25f, 0.5f, 33.125f});
  gun.floatParam1 = 12.5f;
  gun.intParam1 = 90;
  records.push_back(gun);
  LevelItemRecord loot = item(LevelItemType::lootBox, {1, 1, 1}, 0, {1.75f, 0.5f, 26});
  loot.intParam1 = 3;
  loot.intParam2 = 25;
  records.push_back(loot);
  records.push_back(item(LevelItemType::snippetEnd, {1, 1, 1}, 0, {0, 0, 42}));
  return records;
}

// Nothing is put between records here, so any line break has to come from formatRecordLine.
std::string snippetText() {
  std::string text;
  for (const LevelItemRecord& r : snippetRecords()) text += formatRecordLine(r);
  return text;
}

// The text is built before the loop, which keeps formatting out of the measured time.
void BM_ReadSnippetRecords(benchmark::State& state) {
  const std::string text = snippetText();
  size_t records = 0;
  for (auto _ : state) {
    const RecordRead read = readLevelItemRecords(text, RecordKeepRule::snippet);
    records += read.records.size();
    benchmark::DoNotOptimize(read.records.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(records));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  // The total covers all iterations, so dividing gives the records kept from one reading.
  state.counters["records_per_snippet"] = static_cast<double>(records) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ReadSnippetRecords);

void BM_WriteSnippetRecords(benchmark::State& state) {
  const std::vector<LevelItemRecord> records = snippetRecords();
  for (auto _ : state) {
    // A fresh string each time keeps the cost of growing it in the measurement.
    std::string text;
    for (const LevelItemRecord& r : records) text += formatRecordLine(r);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * records.size()));
}
BENCHMARK(BM_WriteSnippetRecords);

}  // namespace
