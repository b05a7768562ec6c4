// Enemy gun set-up, the firing cadence and recoil, the hits with their red
// stripes, and the destruction with its debris.
#include "actors/enemy_gun.h"

#include "actors/debris.h"
#include "actors/recoil.h"
#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/haptics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "fx/mesh_colouring.h"
#include "fx/sound_manager.h"
#include "play/controller.h"
#include "state/app_state.h"

namespace {
constexpr eg::Color kBlack{0, 0, 0, 1};
constexpr eg::Color kRed{1, 0, 0, 1};

void assign(eg::MeshRenderer* m, const std::vector<eg::Color>& colors) {
  EG_ASSERT(m);
  m->mutableMesh().setColors(colors);
}
}  // namespace

void EnemyGun::setFromRecord(float floatParam1, int32_t intParam1) {
  const bool speedOk = floatParam1 > 0;  // false for NaN too
  if (speedOk) bulletSpeed = floatParam1;
  if (intParam1 >= 1) framesBetweenShots = intParam1;
  if (!speedOk || intParam1 < 1)
    eg::log::warn("Enemy gun record with bullet speed " + std::to_string(floatParam1) + " and interval " +
                  std::to_string(intParam1) + ": using speed " + std::to_string(bulletSpeed) + " and interval " +
                  std::to_string(framesBetweenShots));
}

// ---------------------------------------------------------------- set-up
void EnemyGun::onStart() {
  using Tolvane::Util::Utilities;
  EG_ASSERT(explosionEffect && cube && cylinder && cubeMesh && cubeMesh->mesh() && cylinderMesh);
  EG_ASSERT(shotSpawn && debrisHolder && boxCollider);
  cubeNormalPosition = cube->localPosition();
  cylinderNormalPosition = cylinder->localPosition();

  const int n = cubeMesh->mesh()->vertexCount();
  const std::vector<eg::Color> bodyColors = Utilities::JitteredColors(n, cubeColor);
  cubeColorsBlack.assign(bodyColors.size(), kBlack);
  cubeColorsRed.assign(bodyColors.size(), kRed);
  assign(cubeMesh, bodyColors);
  for (eg::MeshRenderer* stripe : stripeMeshes) assign(stripe, cubeColorsBlack);
  Utilities::SetMeshColorJittered(*cylinderMesh, cylinderColor);

  // The debris pieces share the body mesh's vertex count, so these lists fit them.
  cubeDebrisRigidBodies = debrisBodies(cubeDebris);
  barrelDebrisRigidBodies = debrisBodies(barrelDebris);
  const std::vector<eg::Color> barrelColors(bodyColors.size(), cylinderColor);
  for (eg::Node* piece : cubeDebris) assign(piece->get<eg::MeshRenderer>(), bodyColors);
  for (eg::Node* piece : barrelDebris) assign(piece->get<eg::MeshRenderer>(), barrelColors);
}

// ---------------------------------------------------------------- firing
// The count runs from creation; a firing moment with the player out of
// range passes without a shot.
void EnemyGun::onPhysicsStep() {
  if (died) return;
  frameCountBeforeNextShot += 1;
  if (frameCountBeforeNextShot <= framesBetweenShots) return;
  const ShooterPlaySceneController* c = ShooterPlaySceneController::staticRef;
  if (c && c->gun && glm::length(c->gun->position() - node().position()) < kRange) fire();
  frameCountBeforeNextShot = 0;
}

void EnemyGun::fire() {
  // With the controls off the pool drops the shot; no recoil for a shot that never left.
  if (!AppState::controlsEnabled) return;
  ShooterPlaySceneController::staticRef->fireEnemyBullet(shotSpawn->position(), shotSpawn->forward() * bulletSpeed);
  kickBack();
}

void EnemyGun::kickBack() { startRoutine(kickBackRoutine()); }

eg::Routine EnemyGun::kickBackRoutine() { return recoil(cube, cubeNormalPosition, cylinder, cylinderNormalPosition); }

// ---------------------------------------------------------------- hits
void EnemyGun::onContactBegin(const eg::Contact& contact) {
  if (contact.other().layer() != kPlayerBulletLayer) return;
  eg::Node& bullet = contact.otherBody ? contact.otherBody->node() : contact.otherNode();
  bullet.setActive(false);
  const int32_t before = hitsTaken;
  hitsTaken += 1;
  // Stripes go red in the order 2, 1, 3; after the fourth hit nothing more
  // happens, so two bullets in the step that destroys it destroy it once.
  switch (before) {
    case 0: turnStripeRed(1); break;
    case 1: turnStripeRed(0); break;
    case 2: turnStripeRed(2); break;
    case 3: destroyGun(); break;
    default: break;
  }
}

void EnemyGun::turnStripeRed(int stripe) {
  assign(stripeMeshes[static_cast<std::size_t>(stripe)], cubeColorsRed);
  if (SoundManager::staticRef) SoundManager::staticRef->playEnemyHitSound();
}

// ---------------------------------------------------------------- destruction
void EnemyGun::destroyGun() {
  if (SoundManager::staticRef) SoundManager::staticRef->playEnemyExplodeSound();
  died = true;
  eg::Haptics::current().play(eg::HapticKind::lightImpact);
  boxCollider->setEnabled(false);
  debrisHolder->setActive(true);
  debrisHolder->setParent(nullptr, true);  // the pieces stay where they are in the world
  cube->setActive(false);
  cylinder->setActive(false);
  explosionEffect->play();
  throwDebris(node().position(), cubeDebris, cubeDebrisRigidBodies);
  throwDebris(node().position(), barrelDebris, barrelDebrisRigidBodies);
  startRoutine(hideDebris());
}

// The body's pieces go first, then the barrel's, a few hundredths apart.
eg::Routine EnemyGun::hideDebris() {
  co_await eg::WaitSeconds{eg::Random::range(0.1f, 0.2f)};
  for (const std::vector<eg::Node*>* pieces : {&cubeDebris, &barrelDebris})
    for (eg::Node* piece : *pieces) {
      co_await eg::WaitSeconds{eg::Random::range(0.01f, 0.05f)};
      startRoutine(shrinkAndDisableObject(piece));
    }
}
