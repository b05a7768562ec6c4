// Missile thrust, contact and explosion.
#include "actors/missile.h"

#include "engine/core/assert.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/haptics.h"
#include "engine/render/mesh_renderer.h"
#include "fx/sound_manager.h"
#include "play/controller.h"
#include "state/app_state.h"

// Each missile keeps its own thrust for the rest of the scene.
void Missile::onStart() {
  EG_ASSERT(body && capsuleCollider && particleEffect && blastRadius);
  force = eg::Random::range(kMinThrust, kMaxThrust);
}

void Missile::onPhysicsStep() {
  // Thrust follows the nose, and adds nothing once onTriggerBegin() has zeroed force.
  body->addForce(node().up() * force);
  if (node().position().y < kLostHeight) node().setActive(false);
}

void Missile::onTriggerBegin(eg::Collider& /*other*/) {
  // exploded() tests force <= 1; the lowest thrust drawn is 4.5, so it takes the zero set below to
  // make it true.
  if (exploded()) return;  // a second contact, even in the same step
  force = 0;
  body->setVelocity(eg::Vec3{0});
  capsuleCollider->setEnabled(false);
  // Meshes and flight effect go at once, but the node stays active until explode() has finished.
  for (eg::MeshRenderer* r : renderers) r->setEnabled(false);
  particleEffect->setActive(false);
  startRoutine(explode());
}

eg::Routine Missile::explode() {
  // The power is shared state, so it is written before the blast volume wakes.
  AppState::currentBombBlastPower = kBlastPower;
  blastRadius->setActive(true);
  startRoutine(waitThenDisableBlastRadius());

  eg::Haptics::current().play(eg::HapticKind::lightImpact);
  if (SoundManager::staticRef) SoundManager::staticRef->playBombExplodeSound();
  if (auto* c = ShooterPlaySceneController::staticRef) {
    const float x = eg::Random::range(-0.95f, 0.95f);
    const float y = eg::Random::range(-0.5f, 0.5f);
    const float z = eg::Random::range(-1.0f, 1.0f);
    c->showDamageEffect(node().position() + eg::Vec3{x, y, z}, 16.5f, 18.4f);
  }
  // The blast volume is switched off by its own routine after 0.1 s; the second jolt and the
  // node's end come at about 0.2 s, in real time.
  co_await eg::WaitRealSeconds{0.1f};
  co_await eg::WaitRealSeconds{0.1f};
  eg::Haptics::current().play(eg::HapticKind::heavyImpact);
  node().setActive(false);
}

eg::Routine Missile::waitThenDisableBlastRadius() {
  co_await eg::WaitRealSeconds{0.1f};
  blastRadius->setActive(false);
}
