// Audio costs: mixing a full set of voices into one device buffer (what the
// audio thread pays every ~10 ms), and synthesizing the game's sound effects
// (paid once at start-up).
#include <benchmark/benchmark.h>

#include <vector>

#include "content/sounds.h"
#include "engine/audio/mixer.h"

namespace {

void BM_MixFullVoiceSet(benchmark::State& state) {
  eg::Mixer mixer;
  const auto clip = content::soundClips().bombExplode;  // the longest effect: voices never run out
  std::vector<float> buffer(2 * 512);
  for (auto _ : state) {
    state.PauseTiming();
    mixer.stopAll();
    for (int i = 0; i < eg::Mixer::kMaxVoices; ++i)
      mixer.play(clip, {0.1f * static_cast<float>(i % 10) - 0.5f, 0.9f + 0.01f * static_cast<float>(i), 0.5f});
    state.ResumeTiming();
    mixer.render(buffer.data(), 512);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetLabel("32 voices, 512 frames (10.7 ms at 48 kHz)");
}
BENCHMARK(BM_MixFullVoiceSet)->Unit(benchmark::kMicrosecond);

void BM_SynthesizeSoundEffects(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(content::synthesizeSoundClips());
}
BENCHMARK(BM_SynthesizeSoundEffects)->Unit(benchmark::kMillisecond);

}  // namespace
