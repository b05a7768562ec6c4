// Sound synthesis building blocks (see synth.h).
#include "engine/audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>

namespace eg::synth {

namespace {
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// Rounds to the nearest sample, so 0.0015 s at 44100 gives 66 (from 66.15), and negative times
// become index 0.
std::size_t toIndex(float seconds, int rate) {
  return static_cast<std::size_t>(std::max(0.0f, std::round(seconds * static_cast<float>(rate))));
}

// The correction that removes the step of a naive saw or square at a wrap.
float polyBlep(float t, float dt) {
  if (dt <= 0) return 0;
  if (t < dt) {
    // In the step just after the wrap, t / dt runs from 0 to 1 and the correction from -1 up to 0.
    // At phase 0 a saw's naive -1 thus becomes 0, the middle of its jump.
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    // In the step just before the wrap, t becomes -1 to 0 and the correction climbs from 0 to 1,
    // meeting the other half at the jump.
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

// A delay line of the reverb, a ring of samples.
struct DelayLine {
  std::vector<float> buffer;
  std::size_t index = 0;
  float store = 0;
  // step(slot, i) for the next n slots of the ring, in runs that need no wrap.
  template <class Step>
  void pass(std::size_t n, Step step) {
    // The buffer must not be empty: index stays below its size, so each run takes at least one
    // slot and the loop ends. With 225 slots, index 200 and n = 256, the runs are 25, 225 and 6.
    for (std::size_t i = 0; i < n;) {
      const std::size_t run = std::min(n - i, buffer.size() - index);
      float* slots = buffer.data() + index;
      for (std::size_t k = 0; k < run; ++k) step(slots[k], i + k);
      i += run;
      index += run;
      if (index == buffer.size()) index = 0;
    }
  }
};
}  // namespace

// ---------------------------------------------------------------- sources
float Noise::white() {
  // Xorshift would stay at zero for ever, which is why the constructor replaces a zero seed.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits fit a float exactly, so the largest value stays just below 1 and does not
  // round up to it.
  return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

float Noise::brown() {
  // The leak bounds the sum at 0.2 / (1 - 0.98) = 10, so the result can go well outside [-1, 1]
  // and callers have to scale it.
  brown_ = 0.98f * brown_ + 0.2f * white();
  return brown_;
}

// Also leaves the step in increment_, which saw and square read as the width of their correction,
// so they must call this first. A negative pitch runs forwards like a positive one, and floor
// removes several whole turns at once if need be.
float Oscillator::advance(float hz) {
  const float p = phase_;
  increment_ = std::fabs(hz) / rate_;
  phase_ += increment_;
  phase_ -= std::floor(phase_);
  return p;
}

float Oscillator::sine(float hz) { return std::sin(kTwoPi * advance(hz)); }

// Starts at its peak: phase 0 gives 1, 0.5 gives -1 and 0.75 gives 0.
float Oscillator::triangle(float hz) { return 4 * std::fabs(advance(hz) - 0.5f) - 1; }

float Oscillator::saw(float hz) {
  const float p = advance(hz);
  return 2 * p - 1 - polyBlep(p, increment_);
}

float Oscillator::square(float hz) {
  const float p = advance(hz);
  const float naive = p < 0.5f ? 1.0f : -1.0f;
  // The phase measured from the falling edge at 0.5, so that edge looks like a wrap to polyBlep.
  // Its correction is subtracted because the step there goes down, while the one at phase 0 goes
  // up.
  const float half = p + 0.5f - std::floor(p + 0.5f);
  return naive + polyBlep(p, increment_) - polyBlep(half, increment_);
}

// ---------------------------------------------------------------- filter
Filter::Out Filter::process(float x, float cutoffHz, float q) {
  // Skips the tangent while the settings hold still. The initial -1 values match no ordinary
  // cutoff or q, so the first call computes the coefficients.
  if (cutoffHz != lastCutoff_ || q != lastQ_) {
    lastCutoff_ = cutoffHz;
    lastQ_ = q;
    // The tangent grows without bound towards half the sample rate, so the cutoff stops just short
    // of it: 23520 Hz at 48 kHz.
    const float fc = std::clamp(cutoffHz, 10.0f, 0.49f * rate_);
    const float g = std::tan(std::numbers::pi_v<float> * fc / rate_);
    k_ = 1 / std::max(q, 0.05f);
    a1_ = 1 / (1 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }
  const float v3 = x - ic2_;
  const float v1 = a1_ * ic1_ + a2_ * v3;
  const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  // The two integrator states move on only after v1 and v2 have been worked out from their old
  // values.
  ic1_ = 2 * v1 - ic1_;
  ic2_ = 2 * v2 - ic2_;
  // The high output is what remains of the input, so low + k_ * band + high adds up to x.
  return {v2, v1, x - k_ * v1 - v2};
}

// ---------------------------------------------------------------- envelopes
float attackDecay(float t, float attack, float decay) {
  if (t < 0) return 0;
  // An attack of zero or less never gets here, so there is no division by zero and the envelope
  // starts at 1.
  if (t < attack) return t / attack;
  return std::exp(-(t - std::max(attack, 0.0f)) / decay);
}

float glide(float t, float duration, float from, float to) {
  const float u = duration > 0 ? std::clamp(t / duration, 0.0f, 1.0f) : 1.0f;
  // Equal times give equal ratios: 400 to 100 passes 200 halfway. Both ends must be non-zero and
  // of the same sign.
  return from * std::pow(to / from, u);
}

float smoothStep(float t, float start, float length) {
  // Without a length this is a hard step at `start`.
  const float u = length > 0 ? std::clamp((t - start) / length, 0.0f, 1.0f) : (t >= start ? 1.0f : 0.0f);
  return u * u * (3 - 2 * u);
}

// ---------------------------------------------------------------- whole buffers
void mixInto(Samples& dst, const Samples& src, int rate, float atSeconds, float gain) {
  const std::size_t at = toIndex(atSeconds, rate);
  // If `dst` ends before the start point, the gap is filled with silence.
  if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
  for (std::size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

void strike(Samples& dst, int rate, float atSeconds, std::span<const Mode> modes, float amplitude) {
  const std::size_t at = toIndex(atSeconds, rate);
  const float attack = 0.0015f;
  for (const Mode& m : modes) {
    // Ring until the mode has fallen 80 dB.
    const std::size_t length = toIndex(attack + m.decay * 9.2f, rate);
    if (dst.size() < at + length) dst.resize(at + length, 0.0f);
    // The sine and the decay advance by one multiplication per sample; the
    // sine in double, so its length stays put over a long ring.
    const std::complex<double> turn = std::polar(1.0, static_cast<double>(kTwoPi * m.hz) / rate);
    // Decay is a divisor here and below, so it must be above zero.
    const double fall = std::exp(-1.0 / (static_cast<double>(m.decay) * rate));
    std::complex<double> phasor{1, 0};
    double level = std::exp(static_cast<double>(attack / m.decay));  // 1 when the attack ends
    for (std::size_t i = 0; i < length; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(rate);
      const float rise = std::min(1.0f, t / attack);
      // The imaginary part is the sine, which starts at 0 as the phasor starts at 1 + 0i.
      dst[at + i] += amplitude * m.gain * rise * static_cast<float>(level * phasor.imag());
      phasor *= turn;
      level *= fall;
    }
  }
}

void reverb(Samples& s, int rate, float tailSeconds, float roomSize, float damping, float wet) {
  // Delay lengths of the classic Schroeder-Moorer design, tuned at 44.1 kHz.
  constexpr std::array<int, 8> kCombs{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  constexpr std::array<int, 4> kAllPasses{556, 441, 341, 225};
  const float scale = static_cast<float>(rate) / 44100.0f;
  // Feedback stays between 0.7 and 0.98, below 1, so the combs die away however large the room.
  const float feedback = 0.7f + 0.28f * std::clamp(roomSize, 0.0f, 1.0f);
  const float damp = 0.4f * std::clamp(damping, 0.0f, 1.0f);

  auto makeLines = [&](auto lengths) {
    std::vector<DelayLine> lines;
    // Lengths follow the sample rate to keep the delay times: 1116 becomes 1214 at 48 kHz. The
    // minimum of one slot is what DelayLine::pass needs at very low rates.
    for (int n : lengths) lines.push_back({std::vector<float>(std::max(1, static_cast<int>(n * scale)), 0.0f)});
    return lines;
  };
  std::vector<DelayLine> combs = makeLines(kCombs), allPasses = makeLines(kAllPasses);

  // Grown before the loop, so the combs go on ringing into the added silence.
  s.resize(s.size() + toIndex(tailSeconds, rate), 0.0f);
  // Each line's state hangs only on its own past and on what flows into it,
  // so a block of samples can pass through one line after another: the same
  // operations on every sample, in the same order, as one sample at a time.
  constexpr std::size_t kBlock = 256;
  std::array<float, kBlock> in, out;
  for (std::size_t start = 0; start < s.size(); start += kBlock) {
    const std::size_t n = std::min(kBlock, s.size() - start);
    for (std::size_t i = 0; i < n; ++i) {
      in[i] = s[start + i] * 0.015f;
      out[i] = 0;
    }
    for (DelayLine& c : combs) {
      float store = c.store;
      // The slot is read before it is overwritten, so y is the value stored one full ring ago.
      // What goes back in is smoothed by `store`, which makes high frequencies fade faster as damp
      // rises.
      c.pass(n, [&](float& slot, std::size_t i) {
        const float y = slot;
        store = y * (1 - damp) + store * damp;
        slot = in[i] + store * feedback;
        out[i] += y;
      });
      // Carries the smoothing state over to the next block.
      c.store = store;
    }
    // In series: each line takes what the one before left in `out`. The slot must be written
    // before out[i] is replaced, as it needs the incoming value.
    for (DelayLine& a : allPasses)
      a.pass(n, [&](float& slot, std::size_t i) {
        const float y = slot;
        slot = out[i] + y * 0.5f;
        out[i] = y - out[i];
      });
    // The dry sound keeps its full level; `wet` only scales what is added.
    for (std::size_t i = 0; i < n; ++i) s[start + i] += 3 * wet * out[i];
  }
}

void fadeIn(Samples& s, int rate, float seconds) {
  const std::size_t n = std::min(s.size(), toIndex(seconds, rate));
  for (std::size_t i = 0; i < n; ++i) s[i] *= smoothStep(static_cast<float>(i), 0, static_cast<float>(n));
}

void fadeOut(Samples& s, int rate, float seconds) {
  // Counts back from the end, so the very last sample is multiplied by 0. A buffer shorter than
  // the fade is faded over its whole length.
  const std::size_t n = std::min(s.size(), toIndex(seconds, rate));
  for (std::size_t i = 0; i < n; ++i)
    s[s.size() - 1 - i] *= smoothStep(static_cast<float>(i), 0, static_cast<float>(n));
}

void trimTail(Samples& s, int rate, float floor, float fadeSeconds) {
  // For a silent buffer the threshold is 0 and every sample counts as quiet.
  const float threshold = peakOf(s) * floor;
  std::size_t end = s.size();
  while (end > 0 && std::fabs(s[end - 1]) <= threshold) --end;
  // Keeps up to `fadeSeconds` of the quiet part, so that the fade falls on it and not on the last
  // loud samples.
  s.resize(std::min(s.size(), end + toIndex(fadeSeconds, rate)));
  fadeOut(s, rate, fadeSeconds);
}

void blockDc(Samples& s, int rate) {
  // At 44.1 kHz r is about 0.997. A constant input adds nothing after its first sample, and the
  // output shrinks by r each step towards 0.
  const float r = 1 - kTwoPi * 20.0f / static_cast<float>(rate);
  float previousIn = 0, previousOut = 0;
  for (float& x : s) {
    const float y = x - previousIn + r * previousOut;
    previousIn = x;
    previousOut = y;
    x = y;
  }
}

void normalize(Samples& s, float peak) {
  const float p = peakOf(s);
  // Avoids dividing by zero on a silent or empty buffer.
  if (p <= 0) return;
  const float g = peak / p;
  for (float& x : s) x *= g;
}

float peakOf(std::span<const float> s) {
  float p = 0;
  for (const float x : s) p = std::max(p, std::fabs(x));
  return p;
}

}  // namespace eg::synth
