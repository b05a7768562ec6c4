// Bomb set-up, the hit count with its red disks, and the explosion.
#include "actors/bomb.h"

#include "engine/core/assert.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/haptics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "fx/mesh_colouring.h"
#include "fx/sound_manager.h"
#include "state/app_state.h"

namespace {
constexpr eg::Color kBlack{0, 0, 0, 1};
constexpr eg::Color kGreen{0, 1, 0, 1};
constexpr eg::Color kRed{1, 0, 0, 1};

// Builds one colour per mesh vertex. A null renderer, or one without a mesh, gives an empty list.
std::vector<eg::Color> filled(const eg::MeshRenderer* m, eg::Color c) {
  const int n = m && m->mesh() ? m->mesh()->vertexCount() : 0;
  return std::vector<eg::Color>(static_cast<std::size_t>(n), c);
}

void hide(eg::MeshRenderer* m) { m->node().setActive(false); }
}  // namespace

// The comparison is strict, so a record value of exactly 1000 still leaves blastPower as it was,
// 5000 by default.
void Bomb::setBlastPowerFromRecord(float floatParam1) {
  if (floatParam1 > kMinRecordBlastPower) blastPower = floatParam1;
}

// Returns the member itself, not a copy, so onStart can fill it and turnDiskRed can recolour it in
// place. Any index other than 0 or 1 means the third disk.
std::vector<eg::Color>& Bomb::diskColors(int disk) {
  return disk == 0 ? disk1Colors : disk == 1 ? disk2Colors : disk3Colors;
}

// ---------------------------------------------------------------- set-up
void Bomb::onStart() {
  EG_ASSERT(body && baseMesh && colliders && explosionEffect && blastRadius);
  body->setMass(baseMass * node().localScale().x);
  body->setVelocity(eg::Vec3{0});
  body->setAngularVelocity(eg::Vec3{0});
  Tolvane::Util::Utilities::SetMeshColor(*baseMesh, kBlack);
  for (int i = 0; i < 3; ++i) {
    eg::MeshRenderer* disk = diskMeshes[static_cast<std::size_t>(i)];
    EG_ASSERT(disk);
    diskColors(i) = filled(disk, kGreen);
    disk->mutableMesh().setColors(diskColors(i));
  }
}

// ---------------------------------------------------------------- hits
void Bomb::onContactBegin(const eg::Contact& contact) {
  // While the gate is shut the bullet is left to physics: it bounces off.
  if (!canBeHitByBullet || contact.other().layer() != kPlayerBulletLayer) return;
  eg::Node& bullet = contact.otherBody ? contact.otherBody->node() : contact.otherNode();
  bullet.setActive(false);
  // Shut before the routine starts, so a second bullet landing at the same moment is not counted.
  // At most one hit counts per tenth of a real second.
  canBeHitByBullet = false;
  hitCount += 1;
  startRoutine(waitThenTurnCanBeHitByBulletBackOn());
  // Hits 1 to 3 redden disks 0 to 2, and hit 4 explodes. The equality test below keeps a later hit
  // from exploding it again.
  if (hitCount < kHitsToExplode) {
    turnDiskRed(hitCount - 1);
    if (SoundManager::staticRef) SoundManager::staticRef->playBombHitSound();
  } else if (hitCount == kHitsToExplode) {
    explode();
  }
}

eg::Routine Bomb::waitThenTurnCanBeHitByBulletBackOn() {
  co_await eg::WaitRealSeconds{0.1f};
  canBeHitByBullet = true;
}

void Bomb::turnDiskRed(int disk) {
  std::vector<eg::Color>& colors = diskColors(disk);
  // The list keeps the size onStart gave it, one entry per vertex, so only the values change here.
  std::fill(colors.begin(), colors.end(), kRed);
  diskMeshes[static_cast<std::size_t>(disk)]->mutableMesh().setColors(colors);
}

// ---------------------------------------------------------------- explosion
void Bomb::explode() {
  if (SoundManager::staticRef) SoundManager::staticRef->playBombExplodeSound();
  // Must be set before the blast volume is switched on below: Block::onTriggerBegin reads this
  // shared value when the volume reaches it. With 5000, a block 2 units away gets a push of 2500,
  // and one within 0.5 gets 10000.
  AppState::currentBombBlastPower = blastPower;
  eg::Haptics::current().play(eg::HapticKind::heavyImpact);
  hide(baseMesh);
  for (eg::MeshRenderer* disk : diskMeshes) hide(disk);
  colliders->setActive(false);
  // With nothing solid left it would fall through the track for good.
  body->setKinematic(true);
  explosionEffect->play();
  blastRadius->setActive(true);
  startRoutine(waitThenDisableBlastRadius());
}

eg::Routine Bomb::waitThenDisableBlastRadius() {
  // Real time, so slowed game time does not lengthen the blast.
  co_await eg::WaitRealSeconds{0.1f};
  blastRadius->setActive(false);
}
