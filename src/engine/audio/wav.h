// Writes a clip as a 16-bit mono PCM WAV file, to listen to synthesized
// sounds outside the game.
#pragma once
#include <string>

#include "engine/audio/clip.h"

namespace eg {

// False (and one log line) when the file cannot be written.
bool writeWav(const std::string& path, const AudioClip& clip);

}  // namespace eg
