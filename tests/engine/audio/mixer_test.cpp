// Mixer: resampling for pitch, pan law, volume, overlapping one-shots, the
// voice cap and the output limiter, checked on rendered buffers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/audio/mixer.h"

using namespace eg;

namespace {

constexpr int kRate = Mixer::kDefaultRate;

// The rate can differ from the mixer's, to test resampling.
AudioClipRef constantClip(int samples, float value = 0.25f, int rate = kRate) {
  return makeClip("constant", rate, std::vector<float>(static_cast<std::size_t>(samples), value));
}

// Renders until the mixer falls silent (or `maxFrames`), returning interleaved frames.
std::vector<float> renderAll(Mixer& m, int maxFrames = 4 * kRate) {
  std::vector<float> out;
  std::vector<float> block(2 * 256);
  // The vector holds two floats per frame, hence twice maxFrames. Output comes in whole blocks: a
  // 1000-frame sound gives 1024 frames, the last 24 silent.
  while (m.playingCount() > 0 && static_cast<int>(out.size()) < 2 * maxFrames) {
    m.render(block.data(), 256);
    out.insert(out.end(), block.begin(), block.end());
  }
  return out;
}

// Frames up to and including the last one with any sound in it.
int soundingFrames(const std::vector<float>& stereo) {
  // Here f is one past the frame being checked, so the unsigned counter can stop at zero without
  // wrapping. With 6 floats it starts at 3 and looks at indices 4 and 5.
  for (std::size_t f = stereo.size() / 2; f > 0; --f)
    if (stereo[2 * f - 2] != 0 || stereo[2 * f - 1] != 0) return static_cast<int>(f);
  return 0;
}

// Sums of squared samples per channel, which is what a constant-power pan law keeps level in
// total.
struct Energy {
  double left = 0, right = 0;
};
Energy energyOf(const std::vector<float>& stereo) {
  Energy e;
  for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
    e.left += stereo[i] * stereo[i];
    e.right += stereo[i + 1] * stereo[i + 1];
  }
  return e;
}

// Each call uses a fresh mixer, so no earlier voice affects the result. The settings are given in
// the order pan, pitch, volume.
std::vector<float> renderOne(VoiceSettings s, float value = 0.25f) {
  Mixer m;
  m.play(constantClip(1000, value), s);
  return renderAll(m);
}

}  // namespace

// Expected frames are 4800 * kRate / (clipRate * pitch): half the rate at pitch 1 gives 9600, and
// at pitch 2 the two cancel out to 4800.
TEST(Mixer, PitchAndClipRateSetTheLength) {
  struct Case {
    int clipRate;
    float pitch;
    int frames;
  };
  for (const Case c : {Case{kRate, 1, 4800}, Case{kRate, 2, 2400}, Case{kRate, 0.5f, 9600}, Case{kRate / 2, 1, 9600},
                       Case{kRate / 2, 2, 4800}}) {
    Mixer m;
    m.play(constantClip(4800, 0.25f, c.clipRate), {0, c.pitch, 1});
    EXPECT_NEAR(soundingFrames(renderAll(m)), c.frames, 1) << "rate " << c.clipRate << " pitch " << c.pitch;
    EXPECT_EQ(m.playingCount(), 0);
  }
}

TEST(Mixer, PanMovesEnergyAtConstantPower) {
  std::vector<Energy> energies;
  for (const float pan : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}) energies.push_back(energyOf(renderOne({pan, 1, 1})));
  for (std::size_t i = 1; i < energies.size(); ++i) {
    EXPECT_LT(energies[i].left, energies[i - 1].left);
    EXPECT_GT(energies[i].right, energies[i - 1].right);
    // At the centre each channel carries 1000 * 0.25 squared = 62.5, 125 in all; hard left puts
    // the same 125 in one channel through a gain of the square root of 2.
    EXPECT_NEAR(energies[i].left + energies[i].right, energies[0].left + energies[0].right, 1e-3 * energies[0].left);
  }
  EXPECT_EQ(energies.front().right, 0);
  EXPECT_EQ(energies.back().left, 0);
  EXPECT_DOUBLE_EQ(energies[2].left, energies[2].right);
  // Centred voices play at unit gain in each channel.
  EXPECT_FLOAT_EQ(renderOne({0, 1, 1})[10], 0.25f);
}

// The level of 0.3 is low enough for the limiter to leave it alone; a bent full-volume sample
// would break the exact ratio of one half.
TEST(Mixer, VolumeScalesBelowTheLimiter) {
  const auto full = renderOne({0, 1, 1}, 0.3f);
  const auto half = renderOne({0, 1, 0.5f}, 0.3f);
  const auto none = renderOne({0, 1, 0}, 0.3f);
  EXPECT_FLOAT_EQ(half[100], full[100] * 0.5f);
  EXPECT_EQ(soundingFrames(none), 0);
}

TEST(Mixer, OverlappingVoicesSum) {
  Mixer m;
  const auto clip = constantClip(1000, 0.2f);
  m.play(clip, {}, 7);
  // Each block is half the clip, so the second voice starts exactly when the first is halfway
  // through.
  std::vector<float> block(2 * 500);
  m.render(block.data(), 500);
  EXPECT_FLOAT_EQ(block[0], 0.2f);
  m.play(clip, {}, 7);  // the same owner: both sound together
  EXPECT_EQ(m.playingCount(7), 2);
  m.render(block.data(), 500);
  EXPECT_FLOAT_EQ(block[0], 0.4f);
  EXPECT_EQ(m.playingCount(7), 1);  // the first has ended, the second plays on
  m.render(block.data(), 500);
  EXPECT_FLOAT_EQ(block[0], 0.2f);
  EXPECT_EQ(m.playingCount(7), 0);
}

// The first voice has its own owner number, so the counts show which voice was dropped, not just
// that one was.
TEST(Mixer, FullMixerDropsTheOldestVoice) {
  Mixer m;
  const auto clip = constantClip(1000, 0.01f);
  m.play(clip, {}, 1);
  for (int i = 0; i < Mixer::kMaxVoices; ++i) m.play(clip, {}, 2);
  EXPECT_EQ(m.playingCount(), Mixer::kMaxVoices);
  EXPECT_EQ(m.playingCount(1), 0);
  EXPECT_EQ(m.voicesDropped(), 1u);
}

TEST(Mixer, LimiterBendsLoudSumsBelowFullScale) {
  Mixer m;
  const auto clip = constantClip(1000, 1.0f);
  // Voices alternate between hard left and hard right, so both channels are driven far past full
  // scale.
  for (int i = 0; i < Mixer::kMaxVoices; ++i) m.play(clip, {i % 2 ? 1.0f : -1.0f, 1, 1});
  const auto out = renderAll(m);
  for (const float s : out) {
    EXPECT_LT(s, 1.0f);
    // Zero is allowed because the last block can end in silence.
    EXPECT_GE(s, 0.0f);
  }
  EXPECT_GT(out[0], 0.95f);
}

TEST(Mixer, BadSettingsAreClamped) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  // Pitch 0 or NaN must still end; NaN volume or pan fall back to the defaults.
  EXPECT_NEAR(soundingFrames(renderOne({0, 0, 1})), 1000 * 16, 1);
  EXPECT_EQ(soundingFrames(renderOne({0, nan, 1})), 1000);
  EXPECT_FLOAT_EQ(renderOne({nan, 1, nan})[0], 0.25f);
  // Pan 5 becomes 1 and volume 3 becomes 1, leaving only the hard-right gain; index 1 is the right
  // channel of the first frame.
  EXPECT_FLOAT_EQ(renderOne({5, 1, 3})[1], 0.25f * std::sqrt(2.0f));
  Mixer m;
  // A null clip and an empty one are both ignored and take up no voice.
  m.play(nullptr, {});
  m.play(constantClip(0), {});
  EXPECT_EQ(m.playingCount(), 0);
}
