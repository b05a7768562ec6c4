// The side-cannon pickup (rings, hits, burst) and the cannon set's power-up
// sequence. Two sequences may overlap (a second pickup, or the triple-shot
// button): they share the side-cannon flag, the time scale and the gun's
// speed, and each writes them when it reaches the step that sets them.
#include "actors/side_cannons.h"

#include <algorithm>

#include "actors/gun.h"
#include "engine/core/assert.h"
#include "engine/core/time.h"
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

// The blend parameter clamped to 0..1, as every blend of the sequence takes it.
float clamped(float t) { return std::clamp(t, 0.0f, 1.0f); }

struct Chime {
  float volume, pitch;
};
// Rising with each ring.
constexpr std::array<Chime, 3> kChimes{{{0.2f, 0.93f}, {0.275f, 1.0f}, {0.35f, 1.07f}}};

}  // namespace

// ================================================================ cannon set
void SideCannons::onStart() {
  EG_ASSERT(sparks);
  for (eg::MeshRenderer* barrel : cannonMeshes) VertexColorUtil::ColorMeshSingleColor(barrel, barrelColor);
  VertexColorUtil::ColorMeshSingleColor(storageMesh, barrelColor);
  VertexColorUtil::ColorMeshSingleColor(tubesMesh, tubesColor);
}

void SideCannons::runPowerupSequence() { startRoutine(powerupSequence()); }

void SideCannons::blendTowardsHolder(float t) {
  eg::Node& n = node();
  n.setLocalPosition(glm::mix(n.localPosition(), eg::Vec3{0}, clamped(t)));
  n.setLocalScale(glm::mix(n.localScale(), eg::Vec3{1}, clamped(t)));
}

eg::Routine SideCannons::powerupSequence() {
  ShooterPlaySceneController* const c = ShooterPlaySceneController::staticRef;
  AppState::AlterTimeScale(kSlowMotionTimeScale);
  sparks->play();
  if (c) node().setParent(c->cameraSideCannonPowerupHolder, true);

  // Up to the camera, flipping over towards two full turns.
  float x = 0;
  for (int i = 0; i < 60; ++i) {
    const float dt = eg::Time::deltaTime();
    blendTowardsHolder(10 * dt);
    x = glm::mix(x, 720.0f, clamped(8 * dt));
    node().setLocalEulerAngles({x, 0, 0});
    co_await eg::WaitFrame{};
  }

  // Down onto the gun.
  if (c) node().setParent(c->playerGunSideCannonPowerupHolder, true);
  for (int i = 0; i < 30; ++i) {
    const float t = clamped(15 * eg::Time::deltaTime());
    blendTowardsHolder(t);
    node().setLocalRotation(glm::slerp(node().localRotation(), eg::Quat{1, 0, 0, 0}, t));
    co_await eg::WaitFrame{};
  }
  node().setLocalPosition(eg::Vec3{0});
  node().setLocalScale(eg::Vec3{1});
  node().setLocalRotation(eg::Quat{1, 0, 0, 0});
  sparks->stop();

  // The boost.
  Gun* const gun = c ? c->gunScript : nullptr;
  if (c) c->sideCannonsEnabled = true;
  AppState::AlterTimeScale(kPlayTimeScale);
  if (gun) {
    gun->forwardSpeed = Gun::normalForwardSpeed * kBoostSpeedFactor;
    gun->speedTrail->play();
  }
  co_await eg::WaitRealSeconds{kBoostRealSeconds};
  if (gun) {
    // A gun coasting to a stop at the finish (or dying) keeps slowing down.
    if (!gun->reachedTheFinish && !gun->died) gun->forwardSpeed = Gun::normalForwardSpeed;
    gun->speedTrail->stop();
  }
  if (c) c->sideCannonsEnabled = false;

  // Shrinking away.
  for (int i = 0; i < 10; ++i) {
    node().setLocalScale(glm::mix(node().localScale(), eg::Vec3{0.1f}, clamped(eg::Time::deltaTime())));
    co_await eg::WaitFrame{};
  }
  node().setActive(false);
}

// ================================================================ pickup
void SideCannonsPowerup::onStart() {
  EG_ASSERT(ringMeshes[0] && ringMeshes[1] && ringMeshes[2]);
  EG_ASSERT(boxCollider && explosionEffect && sideCannons && sideCannonsScript);
  VertexColorUtil::ColorMeshSingleColor(bodyMesh, bodyColor);
  VertexColorUtil::ColorMeshSingleColor(cannonsMesh, cannonsColor);
  VertexColorUtil::ColorMeshSingleColor(tubesMesh, tubesColor);
  ring1mesh = &ringMeshes[0]->mutableMesh();
  ring2mesh = &ringMeshes[1]->mutableMesh();
  ring3mesh = &ringMeshes[2]->mutableMesh();
  // The three rings share a vertex count: one list each serves all of them.
  const int n = ring1mesh->vertexCount();
  ringColorsWhite.assign(static_cast<std::size_t>(n), eg::Color::white());
  ringColorsGreen.assign(static_cast<std::size_t>(n), kRingGreen);
  for (int i = 0; i < 3; ++i) ringMesh(i)->setColors(ringColorsWhite);
}

void SideCannonsPowerup::onFrame() {
  const float degrees = kSpinDegreesPerSecond * eg::Time::deltaTime();
  node().setLocalRotation(node().localRotation() * glm::angleAxis(glm::radians(degrees), eg::kUp));
}

void SideCannonsPowerup::onContactBegin(const eg::Contact& contact) {
  if (!canBeHitByBullet || contact.other().layer() != kPlayerBulletLayer) return;
  eg::Node& bullet = contact.otherBody ? contact.otherBody->node() : contact.otherNode();
  bullet.setActive(false);
  canBeHitByBullet = false;
  const int before = hitCount;
  hitCount += 1;
  if (before >= kHitsToBurst - 1) {
    burst();  // the gate stays shut: no further hits
    return;
  }
  ringMesh(before)->setColors(ringColorsGreen);
  const Chime chime = kChimes[static_cast<std::size_t>(before)];
  if (SoundManager::staticRef) SoundManager::staticRef->playPowerupHitSound(chime.volume, chime.pitch);
  startRoutine(waitThenTurnCanBeHitByBulletBackOn());
}

eg::Routine SideCannonsPowerup::waitThenTurnCanBeHitByBulletBackOn() {
  co_await eg::WaitRealSeconds{0.1f};
  canBeHitByBullet = true;
}

void SideCannonsPowerup::burst() {
  if (SoundManager::staticRef) {
    SoundManager::staticRef->playEnemyExplodeSound();
    SoundManager::staticRef->playPowerupAcquiredSound();
  }
  eg::Haptics::current().play(eg::HapticKind::success);
  for (eg::MeshRenderer* m : {bodyMesh, ringMeshes[0], ringMeshes[1], ringMeshes[2], cannonsMesh, tubesMesh})
    m->node().setActive(false);
  boxCollider->setEnabled(false);
  explosionEffect->play();
  sideCannons->setActive(true);
  sideCannonsScript->runPowerupSequence();
  startRoutine(waitThenDisable());
  if (auto* c = ShooterPlaySceneController::staticRef) c->showSideCannonText();
}

eg::Routine SideCannonsPowerup::waitThenDisable() {
  co_await eg::WaitRealSeconds{2};
  node().setActive(false);
}
