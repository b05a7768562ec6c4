// The hint follows the controller's state each frame; its motion runs on
// real time so the time scale of play does not hurry it.
#include "ui/first_run_hint.h"

#include <cmath>

#include "actors/gun.h"
#include "engine/core/assert.h"
#include "engine/core/time.h"
#include "play/controller.h"
#include "state/app_state.h"

bool FirstRunHint::wanted() {
  const ShooterPlaySceneController* c = ShooterPlaySceneController::staticRef;
  if (!c || c->firstShotFired || AppState::getCurrentLevelNumber() != 1) return false;
  if (AppState::gameState != AppState::GameState::playing || c->gamePaused()) return false;
  if (c->gunScript && (c->gunScript->died || c->gunScript->reachedTheFinish)) return false;
  // Not over the white of the intro: the hint shows with the road.
  const bool white =
      c->whiteoutQuad && c->whiteoutQuad->activeSelf() && c->whiteoutMaterial && c->whiteoutMaterial->color.r > 0.5f;
  return !white;
}

void FirstRunHint::onStart() {
  EG_ASSERT(art && finger && press);
  art->setActive(false);
}

void FirstRunHint::onFrame() {
  const bool show = wanted();
  if (art->activeSelf() != show) art->setActive(show);
  if (!show) return;
  clock_ += eg::Time::unscaledDeltaTime();
  constexpr float kTwoPi = 6.2831853f;
  const float phase = clock_ / slideSeconds * kTwoPi;
  eg::Vec3 p = finger->localPosition();
  p.x = slideReach * std::sin(phase);
  finger->setLocalPosition(p);
  press->setLocalScale(eg::Vec3{1.0f + 0.15f * std::sin(phase * 3)});
}
