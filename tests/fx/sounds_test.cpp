// The synthesized sound effects: present, short, clean at both ends, at the
// same peak, and the same on every synthesis. With EG_SOUND_DIR set, the
// test also writes them there as WAV files to listen to.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "content/sounds.h"
#include "engine/audio/synth.h"

TEST(Sounds, TwelveCleanClipsAtOnePeak) {
  const auto clips = content::soundClips().all();
  ASSERT_EQ(clips.size(), 12u);
  std::set<std::string> names;
  for (const auto& clip : clips) {
    ASSERT_NE(clip, nullptr);
    SCOPED_TRACE(clip->name);
    names.insert(clip->name);
    EXPECT_GT(clip->seconds(), 0.1f);
    EXPECT_LT(clip->seconds(), 3.5f);
    for (const float s : clip->samples) ASSERT_TRUE(std::isfinite(s));
    EXPECT_NEAR(eg::synth::peakOf(clip->samples), 0.89f, 1e-4f);
    // Starting and ending at silence: no click when a one-shot starts or ends.
    EXPECT_LT(std::fabs(clip->samples.front()), 1e-3f);
    EXPECT_LT(std::fabs(clip->samples.back()), 1e-3f);
  }
  EXPECT_EQ(names.size(), 12u);
  // The sounds that repeat many times a second must be over quickly.
  EXPECT_LE(content::soundClips().shootSound->seconds(), 0.25f);
  EXPECT_LE(content::soundClips().blockHit->seconds(), 0.25f);
  EXPECT_GT(content::soundClips().bombExplode->seconds(), content::soundClips().enemyGunExplode->seconds());
}

TEST(Sounds, SynthesisIsDeterministic) {
  const auto again = content::synthesizeSoundClips().all();
  const auto cached = content::soundClips().all();
  for (std::size_t i = 0; i < cached.size(); ++i) EXPECT_EQ(again[i]->samples, cached[i]->samples) << cached[i]->name;
}

TEST(Sounds, WritesWavFilesOnRequest) {
  const char* dir = std::getenv("EG_SOUND_DIR");
  if (!dir) GTEST_SKIP() << "set EG_SOUND_DIR to a directory to write the sounds as WAV files";
  EXPECT_TRUE(content::writeSoundFiles(dir));
}
