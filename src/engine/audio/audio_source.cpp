// Audio source: hands one-shots with the source's settings to the mixer.
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"

namespace eg {

Mixer* AudioSource::mixer() const {
  // Looked up afresh on each call, so no mixer pointer is kept here; the callers test for null.
  AudioSystem* audio = AudioSystem::of(world());
  return audio ? &audio->mixer() : nullptr;
}

void AudioSource::playOneShot(const AudioClipRef& oneShot) {
  if (!isActive()) return;
  if (Mixer* m = mixer()) m->play(oneShot, VoiceSettings{pan, pitch, volume}, id_);
}

void AudioSource::stop() {
  // No isActive() test here, unlike playOneShot(): onDisable() calls this, when the source may
  // already count as inactive.
  if (Mixer* m = mixer()) m->stop(id_);
}

int AudioSource::playingCount() const {
  const Mixer* m = mixer();
  return m ? m->playingCount(id_) : 0;
}

void AudioSource::onStart() {
  if (playOnAwake && clip) play();
}

}  // namespace eg
