// Player bullets: jittered colours, the mass rule and the block-hit sound.
#include "actors/bullet.h"

#include "engine/core/assert.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "fx/mesh_colouring.h"
#include "fx/sound_manager.h"
#include "state/app_state.h"

void Bullet::onStart() {
  using Tolvane::Util::Utilities;
  EG_ASSERT(sphereMesh && ringMesh && body);
  Utilities::SetMeshColorJittered(*sphereMesh, sphereColor, kJitter);
  Utilities::SetMeshColorJittered(*ringMesh, ringColor, kJitter);
  body->setMass(body->mass() * (1 + kMassPerDeath * AppState::deathsSinceLastLevelCompletion));
}

void Bullet::onContactBegin(const eg::Contact& contact) {
  if (!canMakeBlockHitSound || contact.other().layer() != kBlockLayer) return;
  canMakeBlockHitSound = false;
  if (SoundManager::staticRef) SoundManager::staticRef->playBlockHitSound();
  // A target may have switched the bullet off in this very contact; then
  // no routine could run, so the sound is free again at once.
  if (node().activeInHierarchy()) startRoutine(waitThenTurnCanMakeSoundBackOn());
  else canMakeBlockHitSound = true;
}

eg::Routine Bullet::waitThenTurnCanMakeSoundBackOn() {
  co_await eg::WaitSeconds{0.2f};
  canMakeBlockHitSound = true;
}
