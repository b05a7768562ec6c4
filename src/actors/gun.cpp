// The player's gun: set-up and model loading, the drive, the kick-back, the
// contact rules, turns, the finish and death.
#include "actors/gun.h"

#include <cmath>

#include "actors/debris.h"
#include "actors/generic_gun.h"
#include "actors/recoil.h"
#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/analytics.h"
#include "engine/platform/haptics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "fx/mesh_colouring.h"
#include "fx/sound_manager.h"
#include "play/controller.h"
#include "state/app_state.h"

namespace {
void stopEffect(eg::ParticleEffect& e) {
  if (e.isPlaying()) e.stop();
}
}  // namespace

// ---------------------------------------------------------------- set-up and model
void Gun::onStart() {
  EG_ASSERT(shotSmokeEffect && explosionEffect && confetti && speedTrail);
  EG_ASSERT(cubeHolder && cylinderHolder && debrisHolder);
  // The reference is to the vehicle's node, not to a model part, so a swap in LoadGun() leaves it
  // valid.
  playerGunTransformStaticRef = &node();
  // The rest positions are taken once, before a recoil can have moved the holders; the kick-back
  // measures from them.
  cubeNormalPosition = cubeHolder->localPosition();
  cylinderNormalPosition = cylinderHolder->localPosition();
  LoadGun();
  // Must follow LoadGun(): the debris colours are read from currentGun.
  gatherAndColorDebris();
}

void Gun::onDestroy() {
  // Cleared only if it still names this node, so a gun destroyed after another has started leaves
  // the newer reference alone.
  if (playerGunTransformStaticRef == &node()) playerGunTransformStaticRef = nullptr;
}

void Gun::LoadGun() {
  // Body and barrel were moved under the holders at the last load, so destroying the model root
  // alone would leave them on show. All three go separately.
  if (currentGun) {
    currentGun->Cube->destroy();
    currentGun->Cylinder->destroy();
    currentModelRoot->destroy();
    currentGun = nullptr;
    currentModelRoot = nullptr;
  }
  // SelectedGun counts from 1 and the templates from 0: gun 3 takes index 2. A value of 0 gives
  // -1, which falls back to index 0 with a warning, as does one past the end.
  int index = static_cast<int>(AppState::SelectedGun()) - 1;
  if (index < 0 || index >= static_cast<int>(gunModels.size())) {
    eg::log::warn("No gun model for SelectedGun " + std::to_string(index + 1) + "; loading GUN1");
    index = 0;
  }
  EG_ASSERT(!gunModels.empty() && gunModels[index]);

  currentModelRoot = &world().instantiate(gunModels[index]);
  currentGun = currentModelRoot->getInChildren<GenericGun>(true);
  EG_ASSERT(currentGun && currentGun->Cube && currentGun->Cylinder);
  eg::Node& body = *currentGun->Cube;
  body.setParent(cubeHolder, false);
  body.setLocalPosition({0.5f, 0, 0});
  body.setLocalRotation(eg::Quat{1, 0, 0, 0});
  body.setLocalScale(1);
  eg::Node& barrel = *currentGun->Cylinder;
  barrel.setParent(cylinderHolder, false);
  barrel.setLocalPosition({0, -1.2f, 0});
  barrel.setLocalRotation(eg::fromEuler(0, 0, 90));
  barrel.setLocalScale(1);
}

// Debris takes the loaded model's body and barrel colours.
void Gun::gatherAndColorDebris() {
  const eg::Color body = currentGun->bodyColor();
  const eg::Color barrel = currentGun->barrelColor();
  auto gather = [](const std::vector<eg::Node*>& pieces, std::vector<eg::RigidBody*>& bodies, eg::Color c) {
    bodies = debrisBodies(pieces);
    for (eg::Node* piece : pieces) {
      auto* mesh = piece->getInChildren<eg::MeshRenderer>(true);
      EG_ASSERT(mesh);
      Tolvane::Util::Utilities::SetMeshColor(*mesh, c);
    }
  };
  gather(cubeDebris, cubeDebrisRigidBodies, body);
  gather(barrelDebris, barrelDebrisRigidBodies, barrel);
}

// ---------------------------------------------------------------- drive
void Gun::onPhysicsStep() {
  // The return also skips the slowing below, and during a turn it leaves all movement to the turn
  // centre the gun hangs from.
  if (!AppState::controlsEnabled || ShooterPlaySceneController::doing_THE_TURN_sequence) return;
  // The speed shrinks by a fixed factor each step: a wreck halves its speed in about 17 steps, a
  // finisher in about 23. The contact rules set only one of the two flags.
  if (died) forwardSpeed *= 0.96f;
  else if (reachedTheFinish) forwardSpeed *= 0.97f;
  // Per step, so the gun covers the same ground per real second at any time scale.
  node().translate(forwardDirection * (forwardSpeed * eg::Time::timeScale() / 2));
  ShooterPlaySceneController::distancePlayerHasTravelled += forwardSpeed;
}

// ---------------------------------------------------------------- kick-back
void Gun::kickBack() {
  shotSmokeEffect->play();
  startRoutine(kickBackRoutine());
}

eg::Routine Gun::kickBackRoutine() {
  return recoil(cubeHolder, cubeNormalPosition, cylinderHolder, cylinderNormalPosition);
}

// ---------------------------------------------------------------- contacts
void Gun::onTriggerBegin(eg::Collider& other) {
  const int layer = other.layer();
  // After death or the finish, block and deadly contacts fall through and match nothing below, so
  // the gun dies at most once. Turn triggers still count.
  if (!died && !reachedTheFinish && (layer == kBlockLayer || layer == kDeadlyLayer)) {
    killedBy = other.node().id();
    die();
  } else if (layer == kTurnTriggerLayer) {
    startTurn(other);
  } else if (layer == kFinishLayer && !reachedTheFinish && !died) {
    // A wreck coasting over the line does not complete the level.
    reachFinish();
  }
}

void Gun::reachFinish() {
  AppState::gameState = AppState::GameState::levelComplete;
  eg::Haptics::current().play(eg::HapticKind::success);
  AppState::deathsSinceLastLevelCompletion = 0;
  // From here onPhysicsStep() lets the gun coast, and later contacts can neither kill it nor
  // finish it again.
  reachedTheFinish = true;
  confetti->play();
  if (auto* c = playController("the level-complete sequence")) startRoutine(c->levelCompleteSequence());
}

// ---------------------------------------------------------------- death
void Gun::die() {
  eg::Haptics::current().play(eg::HapticKind::failure);
  if (SoundManager::staticRef) SoundManager::staticRef->playDiedSound();
  died = true;
  AppState::gameState = AppState::GameState::died;
  AppState::deathsSinceLastLevelCompletion += 1;
  stopEffect(*speedTrail);

  debrisHolder->setActive(true);
  // Detached so the pieces do not ride along while the gun's node coasts on.
  debrisHolder->setParent(nullptr);
  // Only the holders are hidden; the gun's own node stays active, and the restart routine below is
  // started on it.
  cubeHolder->setActive(false);
  cylinderHolder->setActive(false);
  // Side cannons riding on the gun go with its model.
  if (auto* c = ShooterPlaySceneController::staticRef; c && c->playerGunSideCannonPowerupHolder)
    c->playerGunSideCannonPowerupHolder->setActive(false);
  throwDebris(node().position(), cubeDebris, cubeDebrisRigidBodies);
  throwDebris(node().position(), barrelDebris, barrelDebrisRigidBodies);
  explosionEffect->play();
  startRoutine(waitThenRestartSceneAfterDying());
}

eg::Routine Gun::waitThenRestartSceneAfterDying() {
  eg::log::info("DIED EVENT");
  eg::Analytics::current().customEvent(
      "Died", {{"LevelNumber", AppState::getCurrentLevelNumber()}, {"UserID", AppState::PlayerId()}});
  // Real time, so slow motion does not lengthen the wait.
  co_await eg::WaitRealSeconds{2};
  world().loadScene(world().sceneName());
}

// ---------------------------------------------------------------- turns
// Each turn trigger fires once; its parent is the centre the track turns about.
void Gun::startTurn(eg::Collider& trigger) {
  eg::Node& t = trigger.node();
  eg::log::info("tag: " + t.tag());
  trigger.setEnabled(false);
  eg::Node* centre = t.parent();
  EG_ASSERT(centre);
  if (t.compareTag("LeftTurn")) startRoutine(performTurn(centre, -kTurnDegrees));
  else if (t.compareTag("RightTurn")) startRoutine(performTurn(centre, kTurnDegrees));
}

// Gun and camera ride the turn centre round, one degree a frame; afterwards
// the camera keeps its new offset and the gun drives along the new heading.
eg::Routine Gun::performTurn(eg::Node* turnCenter, float degrees) {
  // A turn begun during another ends without moving anything: two at once would fight over the
  // parent and the shared flag.
  if (performingTurn) {
    co_await eg::WaitFrame{};
    co_return;
  }
  ShooterPlaySceneController* c = playController("the camera to ride the turn");
  eg::Node* camera = c ? c->mainCamera : nullptr;
  performingTurn = true;
  // Stops the drive in onPhysicsStep(), so only the centre's rotation carries the gun until the
  // flag drops.
  ShooterPlaySceneController::doing_THE_TURN_sequence = true;
  speedTrail->play();
  node().setParent(turnCenter);
  if (camera) camera->setParent(turnCenter);
  const float startAngle = turnCenter->localEulerAngles().y;
  const float startOffset = c ? c->gunRotOffset : 0;
  const float step = degrees < 0 ? -1.0f : 1.0f;

  // For 55 degrees this runs 55 passes. Each angle is built from startAngle, so a centre that
  // begins at 30 ends at 85.
  for (float turned = 0; std::abs(turned) < std::abs(degrees);) {
    turned += step;
    if (c) c->gunRotOffset = startOffset + turned;
    turnCenter->setLocalRotation(eg::fromEuler(0, startAngle + turned, 0));
    co_await eg::WaitFrame{};
  }
  // Lands on the exact angle: with a fractional turn such as 54.5 the loop would stop at 55.
  turnCenter->setLocalRotation(eg::fromEuler(0, startAngle + degrees, 0));
  if (c) c->gunRotOffset = startOffset + degrees;
  // No wait comes after this, so the drive does not resume until the parents, camera offset and
  // heading are all updated.
  ShooterPlaySceneController::doing_THE_TURN_sequence = false;
  node().setParent(nullptr);
  if (camera) camera->setParent(nullptr);
  if (c && camera) c->gunToCameraDist = camera->position() - node().position();
  // Turns add up: from (0, 0, 1) a right turn gives about (0.82, 0, 0.57), and a left turn after
  // it brings back (0, 0, 1).
  forwardDirection = eg::fromEuler(0, degrees, 0) * forwardDirection;
  stopEffect(*speedTrail);
  performingTurn = false;
}
