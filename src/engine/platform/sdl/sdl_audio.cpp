// SDL audio output device. The browser backend uses it too: SDL plays
// through the page's Web Audio there.
#include <SDL.h>

#include "engine/core/log.h"
#include "engine/platform/platform.h"

namespace eg::platform {

class AudioDevice {
public:
  SDL_AudioDeviceID id = 0;  // 0 until opened
  int rate = 0;
  AudioPull pull = nullptr;
  void* user = nullptr;
};

namespace {
void noDevice() { log::warn(std::string("No audio device (") + SDL_GetError() + "): the game runs silent"); }

// SDL's callback counts bytes; the engine's pull counts stereo float frames.
void pullFromDevice(void* userdata, Uint8* stream, int bytes) {
  const auto* device = static_cast<const AudioDevice*>(userdata);
  device->pull(device->user, reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}
}  // namespace

void AudioDeviceCloser::operator()(AudioDevice* device) const {
  if (device->id != 0) SDL_CloseAudioDevice(device->id);  // waits for a running callback
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  delete device;
}

AudioDevicePtr openAudioDevice(int wantedRate, int bufferFrames, AudioPull pull, void* user) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    noDevice();
    return nullptr;
  }
  AudioDevicePtr device(new AudioDevice{0, 0, pull, user});
  SDL_AudioSpec want{};
  want.freq = wantedRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(bufferFrames);
  want.callback = pullFromDevice;
  want.userdata = device.get();
  SDL_AudioSpec got{};
  device->id = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device->id == 0) {
    noDevice();
    return nullptr;  // the closer ends the audio subsystem
  }
  device->rate = got.freq;
  log::info("Audio device " + std::string(SDL_GetCurrentAudioDriver()) + " at " + std::to_string(got.freq) + " Hz");
  SDL_PauseAudioDevice(device->id, 0);
  return device;
}

int sampleRate(const AudioDevice& device) { return device.rate; }

void setPaused(AudioDevice& device, bool paused) { SDL_PauseAudioDevice(device.id, paused ? 1 : 0); }

}  // namespace eg::platform
