// What recording costs a frame: the tape's work in one frame of play in a
// window (a new step, the finger moved) and in a headless one (the same
// step, a finger move), next to a frame of play (bench_autoplay_level: a
// level 5 frame is some hundreds of microseconds). Also reports how many
// minutes of such play fit in the room the tape reserves up front, within
// which recording allocates nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "engine/input/run_file.h"

namespace {

void recordFrames(benchmark::State& state, bool unevenSteps) {
  auto tape = std::make_unique<eg::RunTape>();
  const eg::RunScreen screen{540, 960, 0};
  const std::size_t room = tape->bytes().capacity();
  double bytesPerFrame = 0;
  float x = 100;
  for (auto _ : state) {
    const float step = unevenSteps ? 0.016f + 0.001f * static_cast<float>(tape->frames() % 5) : 1.0f / 60;
    tape->beginFrame(step, screen);
    x = x > 400 ? 100 : x + 1.5f;
    tape->finger(eg::RunEvent::Kind::fingerMove, x, 432);
    if (tape->bytes().size() + 64 > room) {  // full: start afresh rather than measure a growth
      state.PauseTiming();
      bytesPerFrame = static_cast<double>(tape->bytes().size()) / tape->frames();
      tape = std::make_unique<eg::RunTape>();
      state.ResumeTiming();
    }
  }
  benchmark::DoNotOptimize(tape->bytes().data());
  if (bytesPerFrame == 0)
    bytesPerFrame = static_cast<double>(tape->bytes().size()) / std::max<uint32_t>(tape->frames(), 1);
  state.counters["bytes_per_frame"] = bytesPerFrame;
  state.counters["minutes_in_reserved_room"] = static_cast<double>(room) / bytesPerFrame / 3600;
}

void BM_RecordWindowedFrame(benchmark::State& state) { recordFrames(state, true); }
void BM_RecordHeadlessFrame(benchmark::State& state) { recordFrames(state, false); }
BENCHMARK(BM_RecordWindowedFrame);
BENCHMARK(BM_RecordHeadlessFrame);

// Writing a minute of windowed play to a file's bytes (at each level's end).
void BM_WriteMinuteOfPlay(benchmark::State& state) {
  eg::RunTape tape;
  for (int frame = 0; frame < 3600; ++frame) {
    tape.beginFrame(0.016f + 0.001f * static_cast<float>(frame % 5), {540, 960, 0});
    tape.finger(eg::RunEvent::Kind::fingerMove, 100.0f + static_cast<float>(frame % 300), 432);
  }
  eg::RunHeader header;
  header.gameVersion = "bench";
  std::size_t bytes = 0;
  for (auto _ : state) bytes = eg::writeRunFile(header, tape).size();
  state.counters["file_KB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_WriteMinuteOfPlay)->Unit(benchmark::kMicrosecond);

}  // namespace
