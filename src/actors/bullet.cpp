// Player bullets: jittered colours, the mass rule and the block-hit sound.
#include "actors/bullet.h"

#include <vector>

#include "engine/core/random.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "fx/sound_manager.h"
#include "state/app_state.h"

namespace {
// Every vertex its own shade within the jitter of `base`, opaque.
void colorWithJitter(eg::MeshRenderer* renderer, eg::Color base) {
  if (!renderer) return;
  eg::Mesh& mesh = renderer->mutableMesh();
  std::vector<eg::Color> colors(mesh.vertexCount());
  for (eg::Color& c : colors) {
    const float r = eg::Random::range(base.r - Bullet::kJitter, base.r + Bullet::kJitter);
    const float g = eg::Random::range(base.g - Bullet::kJitter, base.g + Bullet::kJitter);
    const float b = eg::Random::range(base.b - Bullet::kJitter, base.b + Bullet::kJitter);
    c = {r, g, b, 1};
  }
  mesh.setColors(std::move(colors));
}
}  // namespace

void Bullet::onStart() {
  colorWithJitter(sphereMesh, sphereColor);
  colorWithJitter(ringMesh, ringColor);
  if (body) body->setMass(body->mass() * (1 + kMassPerDeath * AppState::deathsSinceLastLevelCompletion));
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
