// The gun drives assembled levels: with the blocks, enemy guns and bosses
// cleared away it goes round every turn on the track and reaches the
// finish, over the track all the way. Levels with fixed lists, a boss
// level, bridges and composed ones.
#include <gtest/gtest.h>

#include "actors/block.h"
#include "actors/boss.h"
#include "actors/enemy_gun.h"
#include "actors/gun.h"
#include "content/collision_layers.h"
#include "content/scenes.h"
#include "engine/physics/physics_system.h"
#include "play/controller.h"
#include "state/app_state.h"
#include "state/scene_names.h"
#include "support/headless.h"

namespace {

struct Drive {
  bool finished = false, died = false;
  int turns = 0, framesOffTrack = 0;
};

Drive drive(int level) {
  AppState::resetForNewProcess();
  eg::test::Headless h;
  eg::PhysicsSystem physics{h.world};
  AppState::HighestLevelCompleted(level - 1);
  AppState::currentLevelNumber = level;
  content::registerScenes();
  h.world.loadSceneNow(GameScenes::kPlay);
  h.frames(1);
  for (Block* b : h.world.findComponents<Block>()) b->node().setActive(false);
  for (EnemyGun* g : h.world.findComponents<EnemyGun>()) g->node().setActive(false);
  for (Boss* b : h.world.findComponents<Boss>()) b->node().setActive(false);

  auto* controller = ShooterPlaySceneController::staticRef;
  controller->startButtonTapped();
  Gun& gun = *controller->gunScript;
  int framesOffTrack = 0, turns = 0;
  bool wasTurning = false;
  for (int frame = 0; frame < 60 * 120 && !gun.reachedTheFinish && !gun.died; ++frame) {
    h.frames(1);
    turns += gun.performingTurn && !wasTurning;
    wasTurning = gun.performingTurn;
    const eg::Vec3 at = gun.node().position() + eg::Vec3{0, 1, 0};
    framesOffTrack += !physics.raycast(at, {0, -1, 0}, 5, eg::layerBit(content::layer::track), false);
  }
  const Drive d{gun.reachedTheFinish, gun.died, turns, framesOffTrack};
  AppState::resetForNewProcess();
  return d;
}

}  // namespace

TEST(LevelDrive, TheGunRoundsEveryTurnToTheFinish) {
  struct Case {
    int level, turns;
  };
  // Level 1 bends in its second snippet; 3 has a bridge; 5 and 45 are boss
  // levels with two bends each; 13 composes two bridges.
  for (const Case c : {Case{1, 2}, Case{3, 1}, Case{5, 4}, Case{12, 2}, Case{13, 2}, Case{45, 4}}) {
    SCOPED_TRACE(c.level);
    const Drive d = drive(c.level);
    EXPECT_TRUE(d.finished);
    EXPECT_FALSE(d.died);
    EXPECT_GE(d.turns, c.turns);
    EXPECT_EQ(d.framesOffTrack, 0);
  }
}
