// The run the golden determinism hash pins down: the bot plays level 3 with
// seed 7 headless for 20 seconds, and the poses of all the bodies at the end
// hash to kGolden. The same number comes out of every optimisation level and
// out of the browser build (no fused multiply-adds, in our code or Bullet's,
// and one float trigonometry for both: engine/core/portable_trig.h), so a
// recorded run replays anywhere; tests/golden/ checks the browser build.
//
// A change that alters the game's simulation on purpose (physics, content,
// the bot, the order of random draws) changes the hash. Then run
//   build/test_play --gtest_filter='GoldenDeterminism.*'
// put the value it prints into kGolden in the same commit, and say why in
// the commit message.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "actors/falling_block_trigger.h"
#include "play/autoplay_bot.h"
#include "play/play_scene_fixture.h"
#include "support/pose_hash.h"

namespace eg::test {

inline constexpr uint64_t kGolden = 0x4e65286ea6996560;

// Where the run ended: the hash and what shows it was real play.
struct GoldenRun {
  uint64_t hash = 0;
  bool stillPlaying = false;
  float distanceTravelled = 0;
  int blocksCaught = 0;
};

inline GoldenRun playGoldenScenario() {
  PlayScene s({.highestLevelCompleted = 2, .seed = 7});
  AutoplayBot::create(s.h.world);
  s.frames(20 * 60);
  return {poseHash(s.h.world), AppState::gameState == AppState::GameState::playing,
          ShooterPlaySceneController::distancePlayerHasTravelled, FallingBlockTrigger::catchCount};
}

inline std::string hex(uint64_t v) {
  char text[19];
  std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(v));
  return text;
}

}  // namespace eg::test
