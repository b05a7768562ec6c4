// SDL output device and its callback; registration with the world.
#include "engine/audio/audio_system.h"

#include <SDL.h>

#include <string>

#include "engine/core/log.h"

namespace eg {

namespace {
// About 10 ms at 48 kHz: short enough for shots to feel immediate.
constexpr Uint16 kDeviceBufferFrames = 512;

void pullFromMixer(void* userdata, Uint8* stream, int bytes) {
  const int frames = bytes / static_cast<int>(2 * sizeof(float));
  static_cast<Mixer*>(userdata)->render(reinterpret_cast<float*>(stream), frames);
}
}  // namespace

AudioSystem::AudioSystem(World& world, Device device) : world_(world) {
  if (device == Device::open) openDevice();
  world_.addSystem(this);
}

AudioSystem::~AudioSystem() {
  world_.removeSystem(this);
  if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a running callback
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioSystem* AudioSystem::of(const World& world) {
  for (EngineSystem* s : world.systems())
    if (auto* audio = dynamic_cast<AudioSystem*>(s)) return audio;
  return nullptr;
}

void AudioSystem::openDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::warn(std::string("No audio device (") + SDL_GetError() + "): the game runs silent");
    return;
  }
  ownsSubsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = Mixer::kDefaultRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kDeviceBufferFrames;
  want.callback = pullFromMixer;
  want.userdata = &mixer_;
  SDL_AudioSpec got{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    log::warn(std::string("No audio device (") + SDL_GetError() + "): the game runs silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
    return;
  }
  mixer_.setOutputRate(got.freq);
  log::info("Audio device " + std::string(SDL_GetCurrentAudioDriver()) + " at " + std::to_string(got.freq) +
            " Hz");
  SDL_PauseAudioDevice(device_, 0);
}

void AudioSystem::setPaused(bool paused) {
  if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

}  // namespace eg
