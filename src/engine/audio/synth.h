// Building blocks for synthesizing sound effects in code: seeded noise,
// band-limited oscillators, a state-variable filter, envelopes, damped
// resonant modes, a small reverb and whole-buffer finishing (fades, peak
// normalisation). Everything is deterministic: the same calls give the same
// samples on every run (the last bits may differ between maths libraries).
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace eg::synth {

using Samples = std::vector<float>;

// ---------------------------------------------------------------- sources
// White noise from its own xorshift generator, so synthesizing sounds never
// disturbs the game's random sequence.
class Noise {
public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  float white();  // uniform in [-1, 1)
  // Brownish noise: white noise through a leaky integrator, for rumbles.
  float brown();

private:
  uint32_t state_;
  float brown_ = 0;
};

// A phase accumulator; call one waveform per sample with that sample's pitch.
// Saw and square are band-limited (polyBLEP), so sweeps do not alias harshly.
class Oscillator {
public:
  explicit Oscillator(int rate, float phase = 0) : rate_(static_cast<float>(rate)), phase_(phase) {}
  float sine(float hz);
  float triangle(float hz);
  float saw(float hz);
  float square(float hz);

private:
  float advance(float hz);  // returns the phase before the step, in [0, 1)
  float rate_;
  float phase_;
  float increment_ = 0;
};

// ---------------------------------------------------------------- filters
// Zero-delay-feedback state-variable filter: stable under fast cutoff sweeps.
class Filter {
public:
  struct Out {
    float low, band, high;
  };
  explicit Filter(int rate) : rate_(static_cast<float>(rate)) {}
  // `q` 0.5 is gentle, 5+ rings.
  Out process(float x, float cutoffHz, float q = 0.707f);
  float lowpass(float x, float cutoffHz, float q = 0.707f) { return process(x, cutoffHz, q).low; }
  float bandpass(float x, float cutoffHz, float q = 0.707f) { return process(x, cutoffHz, q).band; }
  float highpass(float x, float cutoffHz, float q = 0.707f) { return process(x, cutoffHz, q).high; }

private:
  float rate_;
  float ic1_ = 0, ic2_ = 0;
  // Coefficients of the last cutoff and q: most filters hold theirs still.
  float lastCutoff_ = -1, lastQ_ = -1;
  float k_ = 0, a1_ = 0, a2_ = 0, a3_ = 0;
};

// ---------------------------------------------------------------- envelopes (t in seconds)
// Linear rise over `attack`, then exponential fall with time constant `decay`.
float attackDecay(float t, float attack, float decay);
// Exponential glide from `from` to `to` over `duration`, holding `to` after.
float glide(float t, float duration, float from, float to);
// 0 before `start`, 1 after `start + length`, smooth in between.
float smoothStep(float t, float start, float length);

// ---------------------------------------------------------------- whole buffers
template <class F>
Samples generate(int rate, float seconds, F&& sampleAt) {
  Samples out(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = sampleAt(static_cast<float>(i) / static_cast<float>(rate));
  return out;
}

// Adds `src` times `gain` into `dst` starting `atSeconds` in, growing `dst` to fit.
void mixInto(Samples& dst, const Samples& src, int rate, float atSeconds = 0, float gain = 1);

// A damped sinusoid: struck bars, shells, bells and knocks are sums of these.
struct Mode {
  float hz;
  float decay;  // time constant in seconds
  float gain;
};
// Adds the modes, struck `atSeconds` in, each `amplitude` times its gain,
// with a few samples of attack so the strike does not click.
void strike(Samples& dst, int rate, float atSeconds, std::span<const Mode> modes, float amplitude = 1);

// A mono room (parallel combs into series all-passes). Extends the buffer by
// `tailSeconds` so the tail rings out, and blends `wet` of it in.
void reverb(Samples& s, int rate, float tailSeconds, float roomSize, float damping, float wet);

void fadeIn(Samples& s, int rate, float seconds);
void fadeOut(Samples& s, int rate, float seconds);
// Drops the quiet end (below `floor` of the peak), then fades out the last `fadeSeconds`.
void trimTail(Samples& s, int rate, float floor = 0.001f, float fadeSeconds = 0.01f);
// A 20 Hz high-pass: takes out the slow offset that rumbles and glides leave.
void blockDc(Samples& s, int rate);
// Scales so the largest sample is `peak` (silence stays silent).
void normalize(Samples& s, float peak);
float peakOf(std::span<const float> s);

}  // namespace eg::synth
