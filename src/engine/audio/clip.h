// Audio clips: mono float samples at a fixed rate, shared read-only between
// the sources that play them and the mixer thread. A clip never changes
// after it is made, so the mixer can read it without locks.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace eg {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<float> samples;  // mono, nominally -1..1

  float seconds() const {
    return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0;
  }
};

// How clips are held by their users; null means "no clip" and plays nothing.
using AudioClipRef = std::shared_ptr<const AudioClip>;

inline AudioClipRef makeClip(std::string name, int sampleRate, std::vector<float> samples) {
  return std::make_shared<const AudioClip>(AudioClip{std::move(name), sampleRate, std::move(samples)});
}

}  // namespace eg
