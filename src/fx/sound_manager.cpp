// Sound manager: single-instance set-up and the table of play operations.
#include "fx/sound_manager.h"

#include <array>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/text_format.h"

namespace {
// Equal bounds return without calling the generator, so a range such as {1, 1} gives exactly 1 and
// uses up no random number.
float draw(float lo, float hi) { return lo == hi ? lo : eg::Random::range(lo, hi); }
}  // namespace

// ---------------------------------------------------------------- set-up
void SoundManager::onStart() {
  if (staticRef) {
    // The first instance stays in use for the whole run.
    node().destroy();
    // Leaving before any source is added keeps this instance's source pointers null, so a play
    // call on it does nothing.
    return;
  }
  staticRef = this;
  if (node().parent()) node().setParent(nullptr);  // only a root moves on to the next scene
  node().setSurvivesLoads(true);
  audioSource1 = &addSource();
  audioSource2 = &addSource();
  audioSource3 = &addSource();
  asBlockHit1 = &addSource();
  asBlockHit2 = &addSource();
  asBlockHit3 = &addSource();
  asBlockHit4 = &addSource();
}

void SoundManager::onDestroy() {
  // A duplicate destroyed at set-up also ends up here; without the test it would clear the pointer
  // to the instance still in use.
  if (staticRef == this) staticRef = nullptr;
}

eg::AudioSource& SoundManager::addSource() const {
  auto& source = node().add<eg::AudioSource>();
  source.playOnAwake = false;
  return source;
}

eg::AudioSource* SoundManager::getBlockHitAudioSource() {
  // The index moves before it is used: from 0 the first hit takes asBlockHit2, then asBlockHit3,
  // asBlockHit4 and asBlockHit1. It must not start below -1, because % keeps the sign and the cast
  // below would turn a negative result into a huge index.
  blockHitAudioSourceIndex = (blockHitAudioSourceIndex + 1) % 4;
  const std::array<eg::AudioSource*, 4> sources{asBlockHit1, asBlockHit2, asBlockHit3, asBlockHit4};
  return sources[static_cast<std::size_t>(blockHitAudioSourceIndex)];
}

void SoundManager::play(eg::AudioSource* source, const eg::AudioClipRef& clip, Range pan, Range pitch,
                        Range volume) const {
  if (!source) return;  // not set up (yet, or never: a second instance)
  // These settings belong to the source, not to one playback, so they must be in place before the
  // clip starts, and the next sound on the same source overwrites them.
  source->pan = draw(pan.lo, pan.hi);
  source->pitch = draw(pitch.lo, pitch.hi);
  source->volume = draw(volume.lo, volume.hi);
  source->playOneShot(clip);
}

// ---------------------------------------------------------------- play operations
void SoundManager::playShootSound() {
  if (!soundEffectsOn) return;
  play(audioSource2, shootSound, {-0.5f, 0.5f}, {0.9f, 1}, {0.05f, 0.1f});
}

void SoundManager::playBlockHitSound() {
  if (!soundEffectsOn) return;
  // The rotation advances only while effects are on, since the test above returns first.
  play(getBlockHitAudioSource(), blockHit, {-0.9f, 0.9f}, {0.88f, 1.03f}, {0.02f, 0.04f});
}

void SoundManager::playRocketLaunchSound() {
  if (!soundEffectsOn) return;
  play(audioSource2, rocketLaunch, {-0.2f, 0.2f}, {0.4f, 0.6f}, {0.5f, 0.6f});
}

void SoundManager::playPowerupHitSound(float volume, float pitch) {
  if (!soundEffectsOn) return;
  // The caller's values serve as both bounds, so they reach the source exactly and unclamped; only
  // the pan varies.
  play(audioSource3, powerupHit, {-0.5f, 0.5f}, {pitch, pitch}, {volume, volume});
}

void SoundManager::playPowerupAcquiredSound() {
  if (!soundEffectsOn) return;
  play(audioSource3, powerupAcquired, {-0.5f, 0.5f}, {1, 1}, {0.4f, 0.5f});
}

void SoundManager::playCollectSound() {
  if (!soundEffectsOn) return;
  play(audioSource1, collectSound, {-0.9f, 0.9f}, {1, 1}, {0.15f, 0.3f});
}

void SoundManager::playEnemyHitSound() {
  if (!soundEffectsOn) return;
  play(audioSource1, enemyGunHit, {-0.5f, 0.5f}, {0.95f, 1.01f}, {0.08f, 0.15f});
}

void SoundManager::playEnemyExplodeSound() {
  // The source is tested here as well because the log line reads through it after play has
  // returned.
  if (!soundEffectsOn || !audioSource1) return;
  play(audioSource1, enemyGunExplode, {-0.5f, 0.5f}, {0.95f, 1}, {0.5f, 0.7f});
  eg::log::info(eg::formatFloat(audioSource1->pitch) + " --- " + eg::formatFloat(audioSource1->volume));
}

void SoundManager::playBossHitSound() {
  if (!soundEffectsOn) return;
  // Shares its clip with the enemy explosion, but quieter: at most 0.4 against at least 0.5.
  play(audioSource1, enemyGunExplode, {-0.5f, 0.5f}, {0.97f, 1.1f}, {0.2f, 0.4f});
}

void SoundManager::playBombHitSound() {
  if (!soundEffectsOn) return;
  play(audioSource1, bombHit, {-0.5f, 0.5f}, {0.95f, 1.01f}, {0.1f, 0.2f});
}

void SoundManager::playBombExplodeSound() {
  if (!soundEffectsOn) return;
  play(audioSource3, bombExplode, {-0.3f, 0.3f}, {0.92f, 1}, {0.6f, 0.7f});
}

void SoundManager::playLevelEndSound() {
  if (!soundEffectsOn) return;
  // Equal zero bounds keep the pan fixed at 0, while pitch and volume still vary.
  play(audioSource1, levelEnd, {0, 0}, {0.92f, 1}, {0.5f, 0.6f});
}

void SoundManager::playDiedSound() {
  if (!soundEffectsOn) return;
  play(audioSource1, died, {0, 0}, {0.92f, 1.02f}, {0.6f, 0.7f});
}
