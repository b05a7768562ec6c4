// The first-obstacle measure: the real scene, stepped at the headless 60
// frames a second, with the finger never down.
#include "first_obstacle.h"

#include <cstdio>

#include "actors/gun.h"
#include "content/scenes.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "play/controller.h"
#include "state/app_state.h"
#include "state/scene_names.h"

namespace tools {
namespace {

// A quad that is missing or inactive, or has no material, counts as cleared; otherwise the red
// channel must have fallen to 0.5 or lower.
bool fadeHalfCleared(const ShooterPlaySceneController& c) {
  if (!c.whiteoutQuad || !c.whiteoutQuad->activeInHierarchy() || !c.whiteoutMaterial) return true;
  return c.whiteoutMaterial->color.r <= 0.5f;
}

}  // namespace

FirstObstacle measureFirstObstacle(int level, float limitSeconds) {
  // State, clock and random seed are static, so they are set afresh for each level; otherwise a
  // result could depend on the levels measured before it.
  AppState::resetForNewProcess();
  eg::Time::reset();
  eg::Random::seed(1234);
  FirstObstacle m;
  m.level = level;
  {
    eg::World world;
    eg::Engine engine(world);
    eg::PhysicsSystem physics(world);
    AppState::HighestLevelCompleted(level - 1);
    AppState::currentLevelNumber = level;
    // As after a death or a completed level: the scene goes straight into the intro.
    AppState::gameState = AppState::GameState::died;
    content::registerScenes();
    world.loadSceneNow(GameScenes::kPlay);
    constexpr float kFrame = 1.0f / 60;
    bool firingSeen = false, viewSeen = false;
    // Frames count from 1 because the times are taken after the step: a hit seen on frame 150 is
    // 2.5 s, and a limit of 20 s allows 1200 frames.
    for (int frame = 1; frame <= static_cast<int>(limitSeconds * 60); ++frame) {
      engine.runHeadless(1);
      const auto* c = ShooterPlaySceneController::staticRef;
      // The controller is fetched again after each step; leaving here keeps hitAt at -1, which the
      // report prints as nothing in the lane.
      if (!c || !c->gunScript) break;
      if (!firingSeen && !c->waitingToTurnOnGun) {
        firingSeen = true;
        m.firingEnabledAt = frame * kFrame;
      }
      if (!viewSeen && fadeHalfCleared(*c)) {
        viewSeen = true;
        m.viewClearAt = frame * kFrame;
      }
      if (c->gunScript->died) {
        m.hitAt = frame * kFrame;
        m.distance = ShooterPlaySceneController::distancePlayerHasTravelled;
        break;
      }
      if (c->gunScript->reachedTheFinish) break;
    }
    // Emptied while the engine and physics system, both built on this world, still exist.
    world.destroyAll();
  }
  AppState::resetForNewProcess();
  eg::Time::reset();
  return m;
}

int reportFirstObstacles(int from, int to, float minimumSeconds) {
  int under = 0;
  float shortest = 1e9f;
  for (int level = from; level <= to; ++level) {
    const FirstObstacle m = measureFirstObstacle(level);
    const float driving = m.drivingAfterFiring();
    // Must come before the comparisons: driving is -1 here and would count as too short and become
    // the shortest.
    if (m.hitAt < 0) {
      std::printf("level %2d: nothing in the lane\n", level);
      continue;
    }
    const bool tooShort = driving < minimumSeconds;
    // Adds 1 or 0. With firing at 2.0 s, view at 2.75 s and a hit at 4.0 s, driving is 1.25 s,
    // under a minimum of 1.5; exactly 1.5 passes.
    under += tooShort;
    if (driving < shortest) shortest = driving;
    std::printf(
        "level %2d: first obstacle after %.2f s of driving (%.1f units), %.2f s after firing and view"
        " (%.2f s, %.2f s)%s\n",
        level, m.hitAt, m.distance, driving, m.firingEnabledAt, m.viewClearAt, tooShort ? "  TOO SHORT" : "");
  }
  std::printf("levels %d-%d: shortest %.2f s able to shoot; %d under %.2f s\n", from, to, shortest, under,
              minimumSeconds);
  return under;
}

}  // namespace tools
