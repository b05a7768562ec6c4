// Every shipped snippet on the real engine: built in the editing tool's test
// mode (the start snippet, then the snippet three times), its blocks still
// stand where they were built once the settling hold is over.
#include <gtest/gtest.h>

#include <map>

#include "actors/block.h"
#include "actors/falling_block_trigger.h"
#include "content/shooter_level.h"
#include "engine/physics/physics_system.h"
#include "snippet_designs.h"
#include "state/app_state.h"
#include "support/headless.h"

namespace {

// How far the worst block of the snippet moved, and whether any fell.
struct Settling {
  float worstSlide = 0, worstDrop = 0;
  int caught = 0, blocks = 0;
};

Settling settle(int number) {
  AppState::resetForNewProcess();
  eg::test::Headless h;
  eg::PhysicsSystem physics{h.world};
  AppState::AlterTimeScale(2);
  AppState::playingFromLevelEditor = true;
  AppState::levelEditorSnippetNumber = std::to_string(number);
  AppState::currentLevelNumber = 1;
  content::addShooterLevel(h.world);
  h.world.startPending();
  std::map<const Block*, eg::Vec3> built;
  for (const Block* b : h.world.findComponents<Block>()) built[b] = b->node().position();
  h.frames(160);  // 2.7 s: past the 4.52 s of game time the hold takes
  Settling s;
  s.blocks = static_cast<int>(built.size());
  s.caught = FallingBlockTrigger::catchCount;
  for (const auto& [block, at] : built) {
    const eg::Vec3 now = block->node().position();
    s.worstSlide = std::max(s.worstSlide, glm::distance(eg::Vec2{now.x, now.z}, eg::Vec2{at.x, at.z}));
    s.worstDrop = std::max(s.worstDrop, at.y - now.y);
  }
  AppState::resetForNewProcess();
  return s;
}

}  // namespace

TEST(ShippedSnippets, EveryStackStandsAfterTheHold) {
  for (int number : tools::allSnippetNumbers()) {
    SCOPED_TRACE(number);
    const Settling s = settle(number);
    EXPECT_EQ(s.caught, 0);
    EXPECT_LT(s.worstSlide, 0.15f);
    EXPECT_LT(s.worstDrop, 0.2f);
  }
}
