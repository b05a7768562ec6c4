// SoundManager in a real scene, headless: every play operation through to
// the mixed output, the block-hit rotation, the off switch, the log line of
// the enemy explosion, and the single instance across scene loads.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <regex>
#include <vector>

#include "content/sounds.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/text_format.h"
#include "fx/sound_manager.h"
#include "support/headless.h"

using eg::AudioSource;

namespace {

// Drives SoundManager through a mixer without a device, so tests pull samples by hand and can
// measure what was played. The fixture registers a scene that creates a manager, loads it and
// steps one frame, after which staticRef gives the instance. A table pairs each play method with
// its clip field, its source and the allowed pan, pitch and volume; one test measures the output
// for each row and another runs the table with effects switched off. The rest cover the block-hit
// rotation, the explosion's log line and the instance's lifetime across loads.
constexpr const char* kScene = "SoundManagerTestScene";

struct Range {
  float lo, hi;
  // Both ends are included, so a range such as {1, 1} demands that exact value.
  bool holds(float v) const { return v >= lo && v <= hi; }
};

struct Operation {
  const char* name;
  std::function<void(SoundManager&)> call;
  // A pointer to member, so a test can put a marker clip into the field the operation plays from.
  eg::AudioClipRef SoundManager::*clip;
  // The source the call plays on, read after the call.
  std::function<AudioSource*(const SoundManager&)> source;
  Range pan, pitch, volume;
};

AudioSource* blockHitSource(const SoundManager& m) {
  const std::array<AudioSource*, 4> sources{m.asBlockHit1, m.asBlockHit2, m.asBlockHit3, m.asBlockHit4};
  // The index is stepped before playing, so read afterwards it names the source just used: the
  // first hit moves it from 0 to 1, which is asBlockHit2.
  return sources[static_cast<std::size_t>(m.blockHitAudioSourceIndex)];
}

const std::vector<Operation>& operations() {
  auto s1 = [](const SoundManager& m) { return m.audioSource1; };
  auto s2 = [](const SoundManager& m) { return m.audioSource2; };
  auto s3 = [](const SoundManager& m) { return m.audioSource3; };
  using M = SoundManager;
  // Each row ends with pan, pitch and volume in that order, whereas playPowerupHitSound takes the
  // volume first and the pitch second.
  static const std::vector<Operation> ops{
      {"shoot", &M::playShootSound, &M::shootSound, s2, {-0.5f, 0.5f}, {0.9f, 1}, {0.05f, 0.1f}},
      {"blockHit", &M::playBlockHitSound, &M::blockHit, blockHitSource, {-0.9f, 0.9f}, {0.88f, 1.03f}, {0.02f, 0.04f}},
      {"rocketLaunch", &M::playRocketLaunchSound, &M::rocketLaunch, s2, {-0.2f, 0.2f}, {0.4f, 0.6f}, {0.5f, 0.6f}},
      {"powerupHit",
       [](M& m) { m.playPowerupHitSound(0.275f, 1.07f); },
       &M::powerupHit,
       s3,
       {-0.5f, 0.5f},
       {1.07f, 1.07f},
       {0.275f, 0.275f}},
      {"powerupAcquired", &M::playPowerupAcquiredSound, &M::powerupAcquired, s3, {-0.5f, 0.5f}, {1, 1}, {0.4f, 0.5f}},
      {"collect", &M::playCollectSound, &M::collectSound, s1, {-0.9f, 0.9f}, {1, 1}, {0.15f, 0.3f}},
      {"enemyHit", &M::playEnemyHitSound, &M::enemyGunHit, s1, {-0.5f, 0.5f}, {0.95f, 1.01f}, {0.08f, 0.15f}},
      {"enemyExplode", &M::playEnemyExplodeSound, &M::enemyGunExplode, s1, {-0.5f, 0.5f}, {0.95f, 1}, {0.5f, 0.7f}},
      {"bossHit", &M::playBossHitSound, &M::enemyGunExplode, s1, {-0.5f, 0.5f}, {0.97f, 1.1f}, {0.2f, 0.4f}},
      {"bombHit", &M::playBombHitSound, &M::bombHit, s1, {-0.5f, 0.5f}, {0.95f, 1.01f}, {0.1f, 0.2f}},
      {"bombExplode", &M::playBombExplodeSound, &M::bombExplode, s3, {-0.3f, 0.3f}, {0.92f, 1}, {0.6f, 0.7f}},
      {"levelEnd", &M::playLevelEndSound, &M::levelEnd, s1, {0, 0}, {0.92f, 1}, {0.5f, 0.6f}},
      {"died", &M::playDiedSound, &M::died, s1, {0, 0}, {0.92f, 1.02f}, {0.6f, 0.7f}},
  };
  return ops;
}

struct SoundManagerTest : ::testing::Test {
  eg::test::Headless h;
  // Built from h.world, so it must follow h. It also exists before the constructor body loads the
  // scene with the manager.
  eg::AudioSystem audio{h.world, eg::AudioSystem::Device::none};
  SoundManager* manager = nullptr;

  SoundManagerTest() {
    eg::World::registerScene(kScene, [](eg::World& w) { content::createSoundManager(w); });
    h.world.loadSceneNow(kScene);
    h.frames(1);
    manager = SoundManager::staticRef;
  }

  std::vector<AudioSource*> sources() const {
    // This order is relied on twice: it must match the order of the components found under the
    // manager's node, and it gives the columns of the counts in the rotation test.
    return {manager->audioSource1, manager->audioSource2, manager->audioSource3, manager->asBlockHit1,
            manager->asBlockHit2,  manager->asBlockHit3,  manager->asBlockHit4};
  }
  std::vector<int> playingPerSource() const {
    std::vector<int> counts;
    for (const AudioSource* s : sources()) counts.push_back(s->playingCount());
    return counts;
  }
};

// A clip of constant level and a length of its own, so the output tells which
// clip played, at what pitch (its length) and where (each channel's level).
constexpr float kLevel = 0.25f;
eg::AudioClipRef markerClip(int samples) {
  // Made at the mixer's default rate, so at pitch 1 one sample lasts one output frame.
  return eg::makeClip("marker", eg::Mixer::kDefaultRate, std::vector<float>(static_cast<std::size_t>(samples), kLevel));
}

}  // namespace

TEST_F(SoundManagerTest, SetUpMakesSevenQuietSourcesAndSurvivesLoads) {
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->node().survivesLoads());
  std::vector<AudioSource*> attached;
  manager->node().getAllInChildren(attached);
  EXPECT_EQ(attached, sources());
  for (const AudioSource* s : attached) EXPECT_FALSE(s->playOnAwake);
  EXPECT_EQ(audio.mixer().playingCount(), 0);
  for (const auto& clip : content::soundClips().all()) EXPECT_NE(clip, nullptr);
  EXPECT_EQ(manager->shootSound, content::soundClips().shootSound);
  EXPECT_EQ(manager->rocketLaunch, content::soundClips().rocketLaunch);
}

TEST_F(SoundManagerTest, EveryOperationPlaysItsClipOnItsSourceWithinItsRanges) {
  const std::vector<Operation>& ops = operations();
  // Give each clip field a marker of its own length (boss hit shares enemyGunExplode).
  for (std::size_t i = 0; i < ops.size(); ++i) (*manager).*ops[i].clip = markerClip(2000 + 100 * static_cast<int>(i));
  std::vector<float> frame(2);
  for (const Operation& op : ops) {
    // Read from the field and not worked out from the row: enemyGunExplode gets 2700 samples at
    // row 7 and then 2800 at row 8, so both rows that play it must expect 2800.
    const int length = static_cast<int>(((*manager).*op.clip)->samples.size());
    // Pan, pitch and volume are random in most rows, so one draw would say little about the
    // ranges.
    for (int draw = 0; draw < 12; ++draw) {
      SCOPED_TRACE(std::string(op.name) + " draw " + std::to_string(draw));
      audio.mixer().stopAll();
      op.call(*manager);
      AudioSource* source = op.source(*manager);
      ASSERT_EQ(source->playingCount(), 1);
      ASSERT_EQ(audio.mixer().playingCount(), 1);
      EXPECT_TRUE(op.pan.holds(source->pan)) << source->pan;
      EXPECT_TRUE(op.pitch.holds(source->pitch)) << source->pitch;
      EXPECT_TRUE(op.volume.holds(source->volume)) << source->volume;

      // One frame is two floats, left then right. The marker's level is constant, so a single
      // frame is enough to check both channels.
      audio.mixer().render(frame.data(), 1);
      const float quarterPi = std::numbers::pi_v<float> / 4;
      // The factor of sqrt(2) makes a centred sound keep its level, as sin(pi/4) * sqrt(2) = 1. At
      // pan 0.5 the left channel gets about 0.541 of the level and the right about 1.307.
      const float gain = kLevel * source->volume * std::numbers::sqrt2_v<float>;
      EXPECT_NEAR(frame[0], gain * std::sin((1 - source->pan) * quarterPi), 1e-5f);
      EXPECT_NEAR(frame[1], gain * std::sin((1 + source->pan) * quarterPi), 1e-5f);
      // Starts at 1 for the frame already rendered above.
      int frames = 1;
      while (audio.mixer().playingCount() > 0) {
        audio.mixer().render(frame.data(), 1);
        ++frames;
      }
      // A higher pitch uses up the clip faster: 2000 samples at pitch 0.9 last 2222.2 frames,
      // rounded up to 2223. One frame of slack covers rounding in the mixer's stepping.
      EXPECT_NEAR(frames, std::ceil(static_cast<float>(length) / source->pitch), 1.0f);
    }
  }
}

TEST_F(SoundManagerTest, BlockHitsRotateOverTheirFourSources) {
  // Hits 1..5 land on asBlockHit2, 3, 4, 1 and 2 again; nothing ends in
  // between, so each source's count is the number of hits it took.
  const std::vector<std::vector<int>> expected{{0, 0, 0, 0, 1, 0, 0},
                                               {0, 0, 0, 0, 1, 1, 0},
                                               {0, 0, 0, 0, 1, 1, 1},
                                               {0, 0, 0, 1, 1, 1, 1},
                                               {0, 0, 0, 1, 2, 1, 1}};
  for (std::size_t hit = 0; hit < expected.size(); ++hit) {
    manager->playBlockHitSound();
    EXPECT_EQ(playingPerSource(), expected[hit]) << "hit " << hit + 1;
    // Wraps after the fourth hit: 4 % 4 = 0, which is asBlockHit1. The fifth leaves the index at
    // 1, so the getter calls below go on with the third source.
    EXPECT_EQ(manager->blockHitAudioSourceIndex, static_cast<int>((hit + 1) % 4));
  }
  // The plain getter takes the same step.
  EXPECT_EQ(manager->getBlockHitAudioSource(), manager->asBlockHit3);
  EXPECT_EQ(manager->getBlockHitAudioSource(), manager->asBlockHit4);
  EXPECT_EQ(manager->getBlockHitAudioSource(), manager->asBlockHit1);
}

TEST_F(SoundManagerTest, SoundEffectsOffPlaysNothing) {
  manager->soundEffectsOn = false;
  eg::log::Capture capture;
  for (const Operation& op : operations()) op.call(*manager);
  EXPECT_EQ(audio.mixer().playingCount(), 0);
  // Switched off, a block hit must not move the rotation either.
  EXPECT_EQ(manager->blockHitAudioSourceIndex, 0);
  EXPECT_EQ(capture.count(" --- "), 0);
  for (const AudioSource* s : sources()) EXPECT_EQ(s->volume, 1);  // not even set
}

TEST_F(SoundManagerTest, EnemyExplosionLogsPitchAndVolume) {
  eg::log::Capture capture;
  manager->playEnemyExplodeSound();
  // An assert, because the next statement reads the first line and there must be one.
  ASSERT_EQ(capture.lines().size(), 1u);
  const std::string& line = capture.lines()[0];
  EXPECT_EQ(line,
            eg::formatFloat(manager->audioSource1->pitch) + " --- " + eg::formatFloat(manager->audioSource1->volume));
  // Checks the shape of the text as well as the values: a pitch from 0.95 to 1 prints as 0.9 with
  // up to six more digits or as a bare 1, for example "0.97 --- 0.62".
  EXPECT_TRUE(std::regex_match(line, std::regex(R"((0\.9\d{0,6}|1) --- 0\.[5-7]\d{0,6})"))) << line;
}

TEST_F(SoundManagerTest, SecondManagerInAReloadedSceneDoesNotReplaceTheFirst) {
  manager->playDiedSound();
  h.world.loadScene(kScene);  // brings a second manager
  // Gives the load and the removal of the second manager time to finish before anything is
  // counted.
  h.frames(2);
  EXPECT_EQ(SoundManager::staticRef, manager);
  EXPECT_EQ(h.world.findComponents<SoundManager>(), std::vector<SoundManager*>{manager});
  // Seven is one manager's worth, so the second one's sources must have gone with it.
  EXPECT_EQ(h.world.findComponents<AudioSource>().size(), 7u);
  EXPECT_TRUE(manager->audioSource1->isPlaying());  // the sound played before the load rings on
  manager->playShootSound();
  EXPECT_TRUE(manager->audioSource2->isPlaying());
}

TEST(SoundManager, NestedInSceneContentItStillSurvivesLoads) {
  eg::test::Headless h;
  // Here the manager hangs below an ordinary scene node, so it must outlive a load even though it
  // was not created at the top level.
  eg::World::registerScene(kScene,
                           [](eg::World& w) { content::createSoundManager(w).setParent(&w.createNode("Audio")); });
  h.world.loadSceneNow(kScene);
  h.frames(1);
  SoundManager* const first = SoundManager::staticRef;
  ASSERT_NE(first, nullptr);
  h.world.loadScene(kScene);
  h.frames(2);
  // Comparing with the saved pointer shows that the first instance stayed, not just that one
  // manager is left.
  EXPECT_EQ(h.world.findComponents<SoundManager>(), std::vector<SoundManager*>{first});
}

TEST(SoundManager, StaticRefClearsWhenTheSceneGoes) {
  {
    // The inner scope destroys the world and the manager with it; the static pointer must be null
    // afterwards, or a later test would find a dead instance.
    eg::test::Headless h;
    content::createSoundManager(h.world);
    h.frames(1);
    EXPECT_NE(SoundManager::staticRef, nullptr);
  }
  EXPECT_EQ(SoundManager::staticRef, nullptr);
}
