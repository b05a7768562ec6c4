// The mixer: sums the one-shot voices into interleaved stereo frames.
//
// The main thread starts and stops voices; the audio thread (the device's pull)
// or a test calls render(). Both sides take one short mutex, held by render
// for the length of one mix. render() neither allocates nor frees: a voice
// that ends only drops its flag, and the main thread lets go of its clip
// later (releaseFinished, or when the slot is reused).
//
// Each voice keeps the pan, pitch and volume it started with, so changing a
// source after a one-shot started never retunes the sound already playing.
// Pitch resamples the clip by linear interpolation (pitch 2 plays an octave
// up in half the time); the clip's own rate is resampled to the output rate
// the same way. Pan is constant-power, normalised so a centred voice has unit
// gain in both channels. The sum passes a soft limiter, so loud overlaps
// bend instead of wrapping or clipping hard.
#pragma once
#include <array>
#include <cstdint>
#include <mutex>

#include "engine/audio/clip.h"

namespace eg {

struct VoiceSettings {
  float pan = 0;     // -1 left .. 1 right
  float pitch = 1;   // playback speed; 1 is the clip's own
  float volume = 1;  // 0 .. 1
};

class Mixer {
public:
  // With every voice busy, a new one-shot replaces the one that started first.
  static constexpr int kMaxVoices = 32;
  static constexpr int kDefaultRate = 48000;
  // Pitch outside this range is clamped: 0 would never end, huge values alias.
  static constexpr float kMinPitch = 1.0f / 16.0f;
  static constexpr float kMaxPitch = 4.0f;

  explicit Mixer(int outputRate = kDefaultRate);
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // ---- main thread
  // Starts a one-shot of `clip`; `owner` groups voices (a source's id; 0 for
  // none). Out-of-range settings are clamped. A null or empty clip plays nothing.
  void play(const AudioClipRef& clip, VoiceSettings settings, uint64_t owner = 0);
  void stop(uint64_t owner);
  void stopAll();
  int playingCount(uint64_t owner) const;
  int playingCount() const;
  // One-shots dropped to make room since the mixer was made.
  uint64_t voicesDropped() const;
  void releaseFinished();
  void setMasterVolume(float volume);
  float masterVolume() const;
  int outputRate() const;
  // Only before voices play: a device may grant a rate other than the one asked.
  void setOutputRate(int rate);

  // ---- any thread
  // Overwrites `frames` interleaved stereo frames (left, right) of `stereo`.
  void render(float* stereo, int frames);

private:
  struct Voice {
    AudioClipRef clip;  // keeps the samples alive; touched by the main thread only
    const float* samples = nullptr;
    double length = 0;
    double position = 0;
    double step = 1;
    float gainLeft = 0, gainRight = 0;
    uint64_t owner = 0;
    uint64_t startOrder = 0;
    bool active = false;
  };
  Voice& slotForNewVoice();
  static void mixVoice(Voice& v, float* stereo, int frames);

  mutable std::mutex mutex_;
  std::array<Voice, kMaxVoices> voices_{};
  uint64_t nextStartOrder_ = 1;
  uint64_t dropped_ = 0;
  float masterVolume_ = 1;
  int outputRate_;
};

}  // namespace eg
