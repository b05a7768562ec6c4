// Loot box set-up, the anchor hold, bullet hits with their coin and flash,
// the explosion with its coin burst, and the debris shrinking away.
#include "actors/loot_box.h"

#include "actors/debris.h"
#include "engine/core/assert.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "fx/sound_manager.h"
#include "play/controller.h"

namespace {

// One colour per vertex of the holder's mesh.
std::vector<eg::Color> filled(const eg::MeshRenderer* m, eg::Color c) {
  const int n = m && m->mesh() ? m->mesh()->vertexCount() : 0;
  return std::vector<eg::Color>(static_cast<std::size_t>(n), c);
}

void assign(eg::MeshRenderer* m, const std::vector<eg::Color>& colors) {
  EG_ASSERT(m);
  m->mutableMesh().setColors(colors);
}

void hide(eg::MeshRenderer* m) {
  EG_ASSERT(m);
  m->node().setActive(false);
}

void popCoin(eg::Vec3 at, bool largeSpread) {
  if (auto* c = ShooterPlaySceneController::staticRef) c->popCoinUpAndIntoPlayer(at, largeSpread);
}

// Normalised linear blend, the short way round.
eg::Quat nlerp(eg::Quat from, eg::Quat to, float t) {
  if (glm::dot(from, to) < 0) to = -to;
  return glm::normalize(from * (1 - t) + to * t);
}

}  // namespace

void LootBox::setScale(float x, float y, float z) { node().setLocalScale({x, y, z}); }

// ---------------------------------------------------------------- set-up
void LootBox::onStart() {
  EG_ASSERT(body && boxCollider && smokeEffect && explosion && debrisHolder);
  cubeColorArray = filled(cubeMesh, cubeColor);
  assign(cubeMesh, cubeColorArray);
  for (eg::MeshRenderer* band : {band1Mesh, band2Mesh}) {
    bandColorArray = filled(band, bandColor);
    assign(band, bandColorArray);
  }
  topDiskColorArray = filled(topDiskMesh, topDiskColor);
  assign(topDiskMesh, topDiskColorArray);

  cubeDebrisRigidBodies = debrisBodies(cubeDebris);
  for (eg::Node* piece : cubeDebris) {
    assign(piece->get<eg::MeshRenderer>(), cubeColorArray);
  }
  startRoutine(waitThenSetAnchorPoint());
}

eg::Routine LootBox::waitThenSetAnchorPoint() {
  co_await eg::WaitSeconds{0.1f};
  const eg::Vec3 p = node().position();
  anchorX = p.x;
  anchorZ = p.z;
  startingRotation = node().rotation();
  holdingPosition = true;
}

// ---------------------------------------------------------------- holding
// Free to bounce up and down, but drawn back to its anchor and upright.
void LootBox::onFrame() {
  if (!holdingPosition) return;
  const eg::Vec3 p = node().position();
  node().setPosition(glm::mix(p, eg::Vec3{anchorX, p.y, anchorZ}, 0.5f));
  node().setRotation(nlerp(node().rotation(), startingRotation, 0.3f));
  const eg::Vec3 v = body->velocity();
  if (v.y > 2.1f) body->setVelocity({v.x, 2.1f, v.z});
}

// ---------------------------------------------------------------- hits
void LootBox::onContactBegin(const eg::Contact& contact) {
  if (contact.other().layer() != kPlayerBulletLayer) return;
  hitByBullet(contact.otherBody ? contact.otherBody->node() : contact.otherNode());
}

void LootBox::hitByBullet(eg::Node& bullet) {
  // Two bullets can land in the step that breaks the box: only one explosion.
  if (exploded_) return;
  if (SoundManager::staticRef) SoundManager::staticRef->playCollectSound();
  body->addVelocity({0, 2, 0});
  if (beingHit) return;  // inside the window: the bullet flies on and pays nothing
  bullet.setActive(false);
  if (hitCount > hitCoins) {
    boxCollider->setEnabled(false);
    startRoutine(explode());
    return;
  }
  payHitCoin();
}

void LootBox::payHitCoin() {
  beingHit = true;
  startRoutine(waitThenTurnOffBeingHit());
  hitCount += 1;
  smokeEffect->stop();
  smokeEffect->play();
  popCoin(node().position(), false);
  showColors(cubeHitColor, bandHitColor, topDiskHitColor);
  startRoutine(goBackToNormalColors());
}

eg::Routine LootBox::waitThenTurnOffBeingHit() {
  co_await eg::WaitRealSeconds{0.05f};
  beingHit = false;
}

void LootBox::showColors(eg::Color cube, eg::Color band, eg::Color topDisk) {
  std::fill(cubeColorArray.begin(), cubeColorArray.end(), cube);
  std::fill(bandColorArray.begin(), bandColorArray.end(), band);
  std::fill(topDiskColorArray.begin(), topDiskColorArray.end(), topDisk);
  assign(cubeMesh, cubeColorArray);
  assign(band2Mesh, bandColorArray);
  assign(band1Mesh, bandColorArray);
  assign(topDiskMesh, topDiskColorArray);
}

// Eleven frames from the hit colours back to the normal ones.
eg::Routine LootBox::goBackToNormalColors() {
  for (int i = 1; i <= 11; ++i) {
    const float t = static_cast<float>(i) / 11;  // exactly 1 at the last step
    showColors(eg::Color::lerp(cubeHitColor, cubeColor, t), eg::Color::lerp(bandHitColor, bandColor, t),
               eg::Color::lerp(topDiskHitColor, topDiskColor, t));
    co_await eg::WaitFrame{};
  }
}

// ---------------------------------------------------------------- explosion
eg::Routine LootBox::explode() {
  exploded_ = true;
  if (SoundManager::staticRef) SoundManager::staticRef->playBombExplodeSound();
  explosion->play();
  for (eg::MeshRenderer* m : {cubeMesh, band1Mesh, band2Mesh, topDiskMesh}) hide(m);
  debrisHolder->setActive(true);
  debrisHolder->setParent(nullptr, true);
  throwDebris(node().position(), cubeDebris, cubeDebrisRigidBodies);
  co_await eg::WaitFrame{};
  startRoutine(shrinkDebris(0.5f));
  for (int i = 0; i < explosionCoinCount; ++i) {
    popCoin(node().position(), true);
    co_await eg::WaitRealSeconds{0.025f};
  }
}

// The pieces go one by one, a few hundredths of a second apart.
eg::Routine LootBox::shrinkDebris(float delayTime) {
  co_await eg::WaitSeconds{delayTime};
  for (eg::Node* piece : cubeDebris) {
    co_await eg::WaitSeconds{eg::Random::range(0.01f, 0.05f)};
    startRoutine(shrinkAndDisableObject(piece));
  }
}
