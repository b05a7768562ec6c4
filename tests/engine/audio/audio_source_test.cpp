// Audio sources on a real world: settings kept per one-shot, stopping on
// disable, silence without an audio system, and the device path.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "support/headless.h"

using namespace eg;

namespace {

// At pitch 1 a clip at the mixer's default rate spends one sample per output frame, so the sample
// counts given here can be read as frame counts.
AudioClipRef constantClip(int samples, float value = 0.25f) {
  return makeClip("constant", Mixer::kDefaultRate, std::vector<float>(static_cast<std::size_t>(samples), value));
}

// Sets an environment variable for one test, then puts it back.
class ScopedEnv {
public:
  // The old value is copied into a string before setenv runs, because the pointer from getenv may
  // not survive the change.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    // A variable that was unset before is removed again, not left behind as an empty string.
    if (saved_) setenv(name_, saved_->c_str(), 1);
    else unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  // Only the pointer is kept, so the name must outlive this object; the tests pass string
  // literals.
  const char* name_;
  std::optional<std::string> saved_;
};

// Rendering one stereo frame at a time makes the count exact. The cap of ten seconds of frames
// turns a voice that never ends into a failed check, not a hang.
int framesUntilSilent(Mixer& m) {
  std::vector<float> block(2);
  int frames = 0;
  while (m.playingCount() > 0 && frames < 10 * Mixer::kDefaultRate) {
    m.render(block.data(), 1);
    ++frames;
  }
  return frames;
}

// Member order matters: the world in h must exist before the audio system and the source are built
// on it, and it is destroyed after them.
struct SourceFixture : ::testing::Test {
  test::Headless h;
  AudioSystem audio{h.world, AudioSystem::Device::none};
  AudioSource& source = h.world.createNode("speaker").add<AudioSource>();
};

}  // namespace

TEST_F(SourceFixture, OneShotKeepsTheSettingsItStartedWith) {
  source.pitch = 1;
  source.playOneShot(constantClip(1000));
  // The first voice has not been rendered yet, so if it followed the source's live pitch it would
  // end after 500 frames, not 1000.
  source.pitch = 2;  // for the next sound only
  EXPECT_EQ(framesUntilSilent(audio.mixer()), 1000);
  source.playOneShot(constantClip(1000));
  EXPECT_EQ(framesUntilSilent(audio.mixer()), 500);
}

TEST_F(SourceFixture, OneShotsOverlapAndStopWithTheSource) {
  source.playOneShot(constantClip(1000));
  source.playOneShot(constantClip(1000));
  EXPECT_EQ(source.playingCount(), 2);
  source.node().setActive(false);
  EXPECT_FALSE(source.isPlaying());
  source.playOneShot(constantClip(1000));  // an inactive source stays silent
  // This asks the mixer for its total, so a voice started under any owner would show up.
  EXPECT_EQ(audio.mixer().playingCount(), 0);
}

TEST_F(SourceFixture, PlayOnAwakePlaysTheClipAtSetUp) {
  auto& awake = h.world.createNode("awake").add<AudioSource>();
  awake.clip = constantClip(100000);
  auto& quiet = h.world.createNode("quiet").add<AudioSource>();
  quiet.clip = constantClip(100000);
  quiet.playOnAwake = false;
  // The clips and flags were set after add, so they can only take effect once a frame runs.
  h.frames(1);
  EXPECT_TRUE(awake.isPlaying());
  EXPECT_FALSE(quiet.isPlaying());
}

TEST_F(SourceFixture, EndFrameLetsGoOfFinishedClips) {
  auto clip = constantClip(10);
  source.playOneShot(clip);
  // One reference is the test's own, the other is held for the playing sound.
  EXPECT_EQ(clip.use_count(), 2);
  framesUntilSilent(audio.mixer());
  h.frames(1);
  EXPECT_EQ(clip.use_count(), 1);
}

TEST(AudioSource, SilentWithoutAnAudioSystem) {
  test::Headless h;
  auto& source = h.world.createNode("speaker").add<AudioSource>();
  source.playOneShot(constantClip(100));
  EXPECT_FALSE(source.isPlaying());
}

TEST(AudioSystem, DevicePullsTheMixerFromItsThreadUnlessPaused) {
  // SDL's dummy driver consumes audio in real time from its own thread.
  const ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  test::Headless h;
  AudioSystem audio{h.world, AudioSystem::Device::open};
  ASSERT_TRUE(audio.hasDevice());
  h.engine.setPaused(true);  // the app goes to the background: the device stops pulling
  // The clip lasts 20 ms, far less than the 150 ms sleep, so a device still pulling would have
  // finished it. Pausing has to come first for the same reason.
  audio.mixer().play(constantClip(Mixer::kDefaultRate / 50), {});
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_EQ(audio.mixer().playingCount(), 1);
  h.engine.setPaused(false);
  // The deadline only bounds a failing run; the loop leaves as soon as the voice ends.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (audio.mixer().playingCount() > 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(audio.mixer().playingCount(), 0);
}

TEST(AudioSystem, FailedDeviceLogsOnceAndRunsSilent) {
  const ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  test::Headless h;
  // The capture must exist before the audio system, whose constructor tries to open the device.
  log::Capture capture;
  AudioSystem audio{h.world, AudioSystem::Device::open};
  EXPECT_FALSE(audio.hasDevice());
  EXPECT_EQ(capture.count("No audio device"), 1);
  EXPECT_EQ(capture.lines().size(), 1u);
  audio.mixer().play(constantClip(100), {});  // the mixer still takes voices
  EXPECT_EQ(audio.mixer().playingCount(), 1);
}
