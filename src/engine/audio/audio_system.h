// The audio layer of the engine: owns the mixer and, when asked and
// available, the platform's output device, which pulls from it on its own thread.
//
// Without a device (headless runs, tests, or a device that failed to open:
// one log line, then the game plays silent) the mixer still takes voices;
// nothing pulls it unless someone calls mixer().render().
//
// Create it after the World and let it go before; it registers itself with
// the world on construction and leaves on destruction.
#pragma once
#include "engine/audio/mixer.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"

namespace eg {

class AudioSystem : public EngineSystem {
public:
  enum class Device { none, open };

  AudioSystem(World& world, Device device);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The audio system registered with `world`, or null (then sources stay silent).
  static AudioSystem* of(const World& world);

  Mixer& mixer() { return mixer_; }
  bool hasDevice() const { return device_ != nullptr; }
  // A paused device stops pulling: voices keep their place and resume later.
  // Follows the engine's pause (the app minimised or sent to the background).
  void setPaused(bool paused);

  void endFrame() override { mixer_.releaseFinished(); }
  void pauseChanged(bool paused) override { setPaused(paused); }

private:
  void openDevice();
  World& world_;
  Mixer mixer_;
  platform::AudioDevicePtr device_;  // null when there is none
};

}  // namespace eg
