// The shipped snippets on the real engine: after the settling hold every
// block of level 1 still stands where it was built, on the track.
#include <gtest/gtest.h>

#include <map>

#include "actors/block.h"
#include "actors/falling_block_trigger.h"
#include "content/shooter_level.h"
#include "engine/physics/physics_system.h"
#include "state/app_state.h"
#include "support/headless.h"

TEST(ShippedLevels, LevelOneStandsStillAfterTheHold) {
  AppState::resetForNewProcess();
  eg::test::Headless h;
  eg::PhysicsSystem physics{h.world};
  AppState::AlterTimeScale(2);  // as the play scene runs
  AppState::HighestLevelCompleted(0);
  AppState::currentLevelNumber = 1;
  content::addShooterLevel(h.world);
  h.world.startPending();

  std::map<const Block*, eg::Vec3> built;
  for (const Block* b : h.world.findComponents<Block>()) built[b] = b->node().position();
  ASSERT_EQ(static_cast<int>(built.size()), ShooterLevelManager::numberOfBlocksInLevel);
  ASSERT_GT(built.size(), 20u);

  h.frames(60 * 4);  // 8 s of game time: the 4.52 s hold and then some
  EXPECT_EQ(FallingBlockTrigger::catchCount, 0);
  for (const auto& [block, at] : built) {
    SCOPED_TRACE(block->node().name());
    const eg::Vec3 now = block->node().position();
    EXPECT_TRUE(block->node().activeInHierarchy());
    EXPECT_LT(glm::distance(eg::Vec2{now.x, now.z}, eg::Vec2{at.x, at.z}), 0.1f);
    // Stacks may settle by the small gaps they were built with, no more.
    EXPECT_GT(now.y, at.y - 0.2f);
    EXPECT_LT(now.y, at.y + 0.05f);
  }
  AppState::resetForNewProcess();
}
