// The simulation pinned down: the bot plays level 3 with seed 7 headless for
// 20 seconds, and the poses of all the bodies at the end hash to kGolden. The
// same number comes out of every optimisation level (our code is built
// without fused multiply-adds), so a recorded run replays anywhere.
//
// A change that alters the game's simulation on purpose (physics, content,
// the bot, the order of random draws) changes the hash. Then run
//   build/test_play --gtest_filter='GoldenDeterminism.*'
// put the value it prints into kGolden in the same commit, and say why in
// the commit message.
#include <gtest/gtest.h>

#include <cstdio>

#include "actors/falling_block_trigger.h"
#include "play/autoplay_bot.h"
#include "play/play_scene_fixture.h"
#include "support/pose_hash.h"

namespace {

constexpr uint64_t kGolden = 0x2cfee3f7f432c798;
constexpr int kFrames = 20 * 60;

std::string hex(uint64_t v) {
  char text[19];
  std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(v));
  return text;
}

TEST(GoldenDeterminism, TheBotsLevelEndsWithTheCommittedPoses) {
  eg::test::PlayScene s({.highestLevelCompleted = 2, .seed = 7});
  AutoplayBot::create(s.h.world);
  s.frames(kFrames);
  // Still in the level, well on its way, with blocks knocked off: the hash
  // covers real play, not a title screen.
  ASSERT_EQ(AppState::gameState, AppState::GameState::playing);
  EXPECT_GT(ShooterPlaySceneController::distancePlayerHasTravelled, 100);
  EXPECT_GT(FallingBlockTrigger::catchCount, 10);
  const uint64_t hash = eg::test::poseHash(s.h.world);
  EXPECT_EQ(hex(hash), hex(kGolden)) << "the simulation changed; if on purpose, set kGolden to " << hex(hash)
                                     << " (see the comment at the top of this file)";
}

}  // namespace
