// The game's twelve sound effects as scene content, synthesized in code from
// seeded noise, oscillators and struck modes, so every build sounds the same
// and no sample files ship. Each clip is short, starts and ends at silence
// and peaks at the same level; SoundManager's volumes set their balance.
#pragma once
#include <string>
#include <vector>

#include "engine/audio/clip.h"
#include "engine/core/world.h"

namespace content {

struct SoundClips {
  eg::AudioClipRef shootSound;       // a punchy shot from the barrel
  eg::AudioClipRef collectSound;     // two bright coin chimes
  eg::AudioClipRef enemyGunHit;      // a metallic clank
  eg::AudioClipRef enemyGunExplode;  // a mid-sized explosion
  eg::AudioClipRef bombHit;          // a hollow knock on a bomb shell
  eg::AudioClipRef bombExplode;      // a big explosion with a long tail
  eg::AudioClipRef levelEnd;         // a brass fanfare
  eg::AudioClipRef blockHit;         // a short knock on a block
  eg::AudioClipRef died;             // a crunch, then a sad descending horn
  eg::AudioClipRef powerupHit;       // a bright ping
  eg::AudioClipRef powerupAcquired;  // rising chimes
  eg::AudioClipRef rocketLaunch;     // a rocket's whoosh

  std::vector<eg::AudioClipRef> all() const;
};

// Makes all twelve anew; the same samples on every call.
SoundClips synthesizeSoundClips();
// Synthesized on first use, then shared for the run.
const SoundClips& soundClips();

// The node that holds the game's SoundManager, its clips set.
eg::Node& createSoundManager(eg::World& world);

// Writes each clip as "<name>.wav" into `directory` (which must exist), to
// listen to them outside the game. False when a file could not be written.
bool writeSoundFiles(const std::string& directory);

}  // namespace content
