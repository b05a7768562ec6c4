// The mixer: voice slots, resampling, pan law and the output limiter.
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eg {

namespace {

// Linear below the knee, then a curve with the same slope at the knee that
// approaches 1 but stays below it for any sum the voices can make: quiet
// mixes pass untouched, loud overlaps bend smoothly.
constexpr float kKnee = 0.8f;
float softClip(float x) {
  const float a = std::fabs(x);
  if (a <= kKnee) return x;
  const float over = (a - kKnee) / (1 - kKnee);
  const float bent = kKnee + (1 - kKnee) * over / (1 + over);
  return std::copysign(bent, x);
}

float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

VoiceSettings clamped(VoiceSettings s) {
  s.pan = std::clamp(finiteOr(s.pan, 0), -1.0f, 1.0f);
  s.pitch = std::clamp(finiteOr(s.pitch, 1), Mixer::kMinPitch, Mixer::kMaxPitch);
  s.volume = std::clamp(finiteOr(s.volume, 1), 0.0f, 1.0f);
  return s;
}

}  // namespace

Mixer::Mixer(int outputRate) : outputRate_(outputRate > 0 ? outputRate : kDefaultRate) {}

// ---------------------------------------------------------------- main thread
Mixer::Voice& Mixer::slotForNewVoice() {
  Voice* oldest = &voices_[0];
  for (Voice& v : voices_) {
    if (!v.active) return v;
    if (v.startOrder < oldest->startOrder) oldest = &v;
  }
  ++dropped_;
  return *oldest;
}

void Mixer::play(const AudioClipRef& clip, VoiceSettings settings, uint64_t owner) {
  if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return;
  const VoiceSettings s = clamped(settings);
  // Constant power across the stereo field, scaled so the centre is unity;
  // sin of both quarter angles keeps a hard pan exactly silent on the far side.
  const float quarterPi = std::numbers::pi_v<float> / 4;
  const float centreToUnity = std::numbers::sqrt2_v<float>;

  const std::lock_guard lock(mutex_);
  Voice& v = slotForNewVoice();
  v.clip = clip;  // may free a finished clip: fine here, never on the audio thread
  v.samples = clip->samples.data();
  v.length = static_cast<double>(clip->samples.size());
  v.position = 0;
  v.step = static_cast<double>(s.pitch) * clip->sampleRate / outputRate_;
  v.gainLeft = s.volume * std::sin((1 - s.pan) * quarterPi) * centreToUnity;
  v.gainRight = s.volume * std::sin((1 + s.pan) * quarterPi) * centreToUnity;
  v.owner = owner;
  v.startOrder = nextStartOrder_++;
  v.active = true;
}

void Mixer::stop(uint64_t owner) {
  const std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (v.owner == owner) {
      v.active = false;
      v.clip.reset();
    }
}

void Mixer::stopAll() {
  const std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    v.active = false;
    v.clip.reset();
  }
}

int Mixer::playingCount(uint64_t owner) const {
  const std::lock_guard lock(mutex_);
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.active && v.owner == owner; }));
}

int Mixer::playingCount() const {
  const std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

uint64_t Mixer::voicesDropped() const {
  const std::lock_guard lock(mutex_);
  return dropped_;
}

void Mixer::releaseFinished() {
  const std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (!v.active) v.clip.reset();
}

void Mixer::setMasterVolume(float volume) {
  const std::lock_guard lock(mutex_);
  masterVolume_ = std::clamp(finiteOr(volume, 1), 0.0f, 1.0f);
}

float Mixer::masterVolume() const {
  const std::lock_guard lock(mutex_);
  return masterVolume_;
}

int Mixer::outputRate() const {
  const std::lock_guard lock(mutex_);
  return outputRate_;
}

void Mixer::setOutputRate(int rate) {
  const std::lock_guard lock(mutex_);
  if (rate > 0) outputRate_ = rate;
}

// ---------------------------------------------------------------- audio thread
void Mixer::mixVoice(Voice& v, float* stereo, int frames) {
  for (int f = 0; f < frames && v.position < v.length; ++f) {
    const auto i = static_cast<std::size_t>(v.position);
    const auto frac = static_cast<float>(v.position - static_cast<double>(i));
    const float a = v.samples[i];
    // Past the last sample the clip is silent, so the final step fades to 0.
    const float b = static_cast<double>(i + 1) < v.length ? v.samples[i + 1] : 0.0f;
    const float s = a + (b - a) * frac;
    stereo[2 * f] += s * v.gainLeft;
    stereo[2 * f + 1] += s * v.gainRight;
    v.position += v.step;
  }
  if (v.position >= v.length) v.active = false;
}

void Mixer::render(float* stereo, int frames) {
  if (frames <= 0) return;
  std::fill(stereo, stereo + 2 * static_cast<std::size_t>(frames), 0.0f);
  const std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (v.active) mixVoice(v, stereo, frames);
  for (int i = 0; i < 2 * frames; ++i) stereo[i] = softClip(stereo[i] * masterVolume_);
}

}  // namespace eg
