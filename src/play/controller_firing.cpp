// The play scene controller's physics step and firing: the camera follows
// the gun, the shot timer counts real time, and a held finger launches
// pooled bullets from the muzzles, each hidden again after its flight.
#include "actors/gun.h"
#include "engine/core/assert.h"
#include "engine/core/time.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/haptics.h"
#include "engine/render/trail.h"
#include "fx/sound_manager.h"
#include "play/controller.h"
#include "state/app_state.h"

void ShooterPlaySceneController::onPhysicsStep() {
  followGunWithCamera();
  advanceShotTimer();
}

// During a turn the gun's turn routine carries the camera round the centre.
void ShooterPlaySceneController::followGunWithCamera() {
  if (doing_THE_TURN_sequence) return;
  EG_ASSERT(mainCamera && gun);
  mainCamera->setPosition(gun->position() + gunToCameraDist);
}

// Held down this fires every 30th step (four shots a real second), twice as
// often with the side cannons. The timer resets even when the shot is held off.
void ShooterPlaySceneController::advanceShotTimer() {
  const float realStep = eg::Time::fixedDeltaTime() / eg::Time::timeScale();
  timeSinceLastShot += realStep;
  if (sideCannonsEnabled) timeSinceLastShot += realStep;
  if (!mouseDown || timeSinceLastShot <= maxTimeBetweenShots) return;
  if (AppState::gameState != AppState::GameState::playing) return;
  timeSinceLastShot = 0;
  EG_ASSERT(bulletSpawnPoint);
  fireBullet(*bulletSpawnPoint, true);
  if (sideCannonsEnabled) {
    EG_ASSERT(sideCannonBulletSpawnPoint1 && sideCannonBulletSpawnPoint2);
    fireBullet(*sideCannonBulletSpawnPoint1, false);
    fireBullet(*sideCannonBulletSpawnPoint2, false);
  }
}

void ShooterPlaySceneController::fireBullet(eg::Node& spawnPoint, bool playSound) {
  if (!AppState::controlsEnabled || waitingToTurnOnGun) return;
  if (playSound && SoundManager::staticRef) SoundManager::staticRef->playShootSound();
  EG_ASSERT(gunScript);
  if (gunScript->died || gunScript->reachedTheFinish) return;
  eg::Haptics::current().play(eg::HapticKind::selection);
  gunScript->kickBack();
  firstShotFired = true;

  const int b = shotIndex;
  if (!bullets[b]) return;  // no bullet template in this scene
  const eg::Vec3 muzzle = spawnPoint.position();
  if (eg::Trail* tr = bulletTrails[b]) {
    // A reused trail must not draw a streak from where its last flight ended.
    for (int i = 0; i < tr->positionCount(); ++i) tr->setPosition(i, muzzle);
    tr->setEnabled(false);
    startRoutine(waitThenTurnOnBulletTrail(tr));
  }
  bullets[b]->setActive(true);
  if (eg::RigidBody* body = bulletRigidBodies[b]) {
    eg::Vec3 velocity = spawnPoint.forward() * bulletStartingSpeed;
    if (doing_THE_TURN_sequence) velocity *= 1.5f;
    if (sideCannonsEnabled) velocity *= 1.5f;
    body->setPosition(muzzle);
    body->setVelocity(velocity);
  }
  startRoutine(waitThenHideBullet(bullets[b], bulletTrails[b]));
  shotIndex = (shotIndex + 1) % shotPoolSize;
}

eg::Routine ShooterPlaySceneController::waitThenTurnOnBulletTrail(eg::Trail* tr) {
  co_await eg::WaitRealSeconds{0.04f};
  tr->setEnabled(true);
}

// Runs to its end even when a hit deactivated the bullet earlier.
eg::Routine ShooterPlaySceneController::waitThenHideBullet(eg::Node* bullet, eg::Trail* tr) {
  co_await eg::WaitRealSeconds{3};
  const eg::Vec3 scale = bullet->localScale();
  const float width = tr ? tr->widthMultiplier : 1;
  float f = 1;
  co_await eg::WaitFrame{};
  for (;;) {
    f *= 0.8f;
    bullet->setLocalScale(scale * f);
    if (tr) tr->widthMultiplier *= f;  // compounds, as the trail thins faster than the ball
    if (f <= 0.02f) break;
    co_await eg::WaitFrame{};
  }
  bullet->setActive(false);
  bullet->setLocalScale(scale);
  if (tr) tr->widthMultiplier = width;
}

eg::Routine ShooterPlaySceneController::waitThenEnableGunFiring() {
  waitingToTurnOnGun = true;
  co_await eg::WaitRealSeconds{2};
  waitingToTurnOnGun = false;
}
