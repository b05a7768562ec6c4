// The one owner of the game's sound effects. Every object reaches it through
// `SoundManager::staticRef` and calls one play operation per event; each call
// draws the stereo position, pitch and volume anew from a small range, so
// repeated sounds vary a little. Block hits, the most frequent sound, rotate
// over four sources of their own.
//
// The first instance to set itself up becomes `staticRef` and survives scene
// loads; any later instance destroys itself at set-up.
#pragma once
#include <cstdint>

#include "engine/audio/audio_source.h"
#include "engine/audio/clip.h"
#include "engine/core/component.h"

class SoundManager : public eg::Component {
public:
  static inline SoundManager* staticRef = nullptr;

  // ---- clips (scene content)
  eg::AudioClipRef shootSound;
  eg::AudioClipRef collectSound;
  eg::AudioClipRef enemyGunHit;
  eg::AudioClipRef enemyGunExplode;
  eg::AudioClipRef bombHit;
  eg::AudioClipRef bombExplode;
  eg::AudioClipRef levelEnd;
  eg::AudioClipRef blockHit;
  eg::AudioClipRef died;
  eg::AudioClipRef powerupHit;
  eg::AudioClipRef powerupAcquired;
  eg::AudioClipRef rocketLaunch;

  // ---- sources, added at set-up
  eg::AudioSource* audioSource1 = nullptr;  // enemies, boss, bomb hits, coins, level end, death
  eg::AudioSource* audioSource2 = nullptr;  // shots, rocket launch
  eg::AudioSource* audioSource3 = nullptr;  // bomb explosions, power-ups
  eg::AudioSource* asBlockHit1 = nullptr;
  eg::AudioSource* asBlockHit2 = nullptr;
  eg::AudioSource* asBlockHit3 = nullptr;
  eg::AudioSource* asBlockHit4 = nullptr;
  int32_t blockHitAudioSourceIndex = 0;  // the block-hit source used last
  bool soundEffectsOn = true;            // while false, every play operation does nothing

  // ---- play operations: fire and forget
  void playShootSound();
  void playBlockHitSound();
  void playRocketLaunchSound();
  void playPowerupHitSound(float volume, float pitch);
  void playPowerupAcquiredSound();
  void playCollectSound();
  void playEnemyHitSound();
  void playEnemyExplodeSound();
  void playBossHitSound();
  void playBombHitSound();
  void playBombExplodeSound();
  void playLevelEndSound();
  void playDiedSound();

  // Advances the block-hit rotation and returns the source it lands on.
  eg::AudioSource* getBlockHitAudioSource();

  void onStart() override;
  void onDestroy() override;

private:
  // A value drawn uniformly from lo..hi at each call; lo == hi is fixed.
  struct Range {
    float lo, hi;
  };
  // Sets pan, then pitch, then volume, then starts the clip once.
  void play(eg::AudioSource* source, const eg::AudioClipRef& clip, Range pan, Range pitch, Range volume) const;
  eg::AudioSource& addSource() const;
};
