// The output device and registration with the world.
#include "engine/audio/audio_system.h"

namespace eg {

namespace {
// About 10 ms at 48 kHz: short enough for shots to feel immediate.
constexpr int kDeviceBufferFrames = 512;

void pullFromMixer(void* mixer, float* stereo, int frames) { static_cast<Mixer*>(mixer)->render(stereo, frames); }
}  // namespace

AudioSystem::AudioSystem(World& world, Device device) : world_(world) {
  if (device == Device::open) openDevice();
  world_.addSystem(this);
}

AudioSystem::~AudioSystem() {
  world_.removeSystem(this);
  device_.reset();  // before the mixer it pulls from
}

AudioSystem* AudioSystem::of(const World& world) {
  for (EngineSystem* s : world.systems())
    if (auto* audio = dynamic_cast<AudioSystem*>(s)) return audio;
  return nullptr;
}

void AudioSystem::openDevice() {
  device_ = platform::openAudioDevice(Mixer::kDefaultRate, kDeviceBufferFrames, pullFromMixer, &mixer_);
  if (device_) mixer_.setOutputRate(platform::sampleRate(*device_));
}

void AudioSystem::setPaused(bool paused) {
  if (device_) platform::setPaused(*device_, paused);
}

}  // namespace eg
