// An audio source: a component with pan, pitch and volume that plays clips
// on the mixer of its world's AudioSystem.
//
// One-shots overlap freely: each takes the source's settings at the moment it
// starts and keeps them, so setting the source for the next sound never
// retunes one already playing. Disabling or destroying the source stops its
// sounds. In a world without an AudioSystem a source plays nothing.
#pragma once
#include <cstdint>

#include "engine/audio/clip.h"
#include "engine/core/component.h"

namespace eg {

class Mixer;

class AudioSource : public Component {
public:
  float pan = 0;            // -1 left .. 1 right
  float pitch = 1;          // 1 plays the clip at its own speed
  float volume = 1;         // 0 .. 1
  AudioClipRef clip;        // what play() and playOnAwake play
  bool playOnAwake = true;  // play `clip` once at set-up

  void playOneShot(const AudioClipRef& oneShot);
  void play() { playOneShot(clip); }
  void stop();
  // One-shots of this source still sounding.
  int playingCount() const;
  bool isPlaying() const { return playingCount() > 0; }

  void onStart() override;
  void onDisable() override { stop(); }

private:
  Mixer* mixer() const;
  static inline uint64_t nextId_ = 1;
  const uint64_t id_ = nextId_++;  // groups this source's voices in the mixer
};

}  // namespace eg
