// The boss's armour and its end: hits by side on the guns, then on the
// core; a gun's three explosions; the two-second death sequence that wins
// the level and breaks the boss into flying debris.
#include "actors/boss.h"
#include "actors/boss_gun.h"
#include "actors/debris.h"
#include "actors/gun.h"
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

ShooterPlaySceneController* controller() { return ShooterPlaySceneController::staticRef; }

void haptic(eg::HapticKind kind) { eg::Haptics::current().play(kind); }

void puff(eg::Vec3 at, float sizeMin, float sizeMax) {
  if (auto* c = controller()) c->showDamageEffect(at, sizeMin, sizeMax);
}

void popCoin(eg::Vec3 at) {
  if (auto* c = controller()) c->popCoinUpAndIntoPlayer(at, false);
}

// A point round `centre`, drawn x, then y, then z.
eg::Vec3 scatter(eg::Vec3 centre, eg::Vec2 x, eg::Vec2 y, eg::Vec2 z) {
  const float dx = eg::Random::range(x.x, x.y);
  const float dy = eg::Random::range(y.x, y.y);
  const float dz = eg::Random::range(z.x, z.y);
  return centre + eg::Vec3{dx, dy, dz};
}

SoundManager* sounds() { return SoundManager::staticRef; }

}  // namespace

// ---------------------------------------------------------------- hits
// Hits count whether or not the boss has woken.
void Boss::onContactBegin(const eg::Contact& contact) {
  if (contact.other().layer() != kPlayerBulletLayer) return;
  eg::Node& bullet = contact.otherBody ? contact.otherBody->node() : contact.otherNode();
  takeHit(bullet, contact.firstPoint().position);
}

void Boss::takeHit(eg::Node& bullet, eg::Vec3 p) {
  if (sounds()) sounds()->playBossHitSound();
  // The fight is won: bullets still landing take no more points, or each
  // would start another death sequence paying its coins again.
  if (!dying_) {
    // Seen from the gun the boss faces, its right gun is on the world's -x side.
    hitGun(p, p.x < node().position().x);
    if (!aGunLeft()) hitCore(p);
    if (currentCoreHp <= 0) startDeathSequence();
  }
  bullet.setActive(false);
}

// A hit on the side of a gun already destroyed damages nothing there.
void Boss::hitGun(eg::Vec3 p, bool rightSide) {
  int32_t& hp = rightSide ? rightGunHp : leftGunHp;
  if (hp <= 0) return;
  puff(p, 0.5f, 2);
  haptic(eg::HapticKind::lightImpact);
  hp -= 1;
  (rightSide ? rightGunScript : leftGunScript)
      ->flashLightsColor(eg::Color::red() * (1 - static_cast<float>(hp) / static_cast<float>(gunHp)));
  if (hp == 0) startRoutine(gunDeathSequence(rightSide ? rightGun : leftGun));
}

void Boss::hitCore(eg::Vec3 p) {
  puff(p, 0.5f, 2);
  haptic(eg::HapticKind::mediumImpact);
  currentCoreHp -= 1;
  const float damage = 1 - static_cast<float>(currentCoreHp) / static_cast<float>(corehp);
  VertexColorUtil::ColorMeshSingleColor(coreMesh, eg::Color::lerp(coreColor, eg::Color::red(), damage));
  startRoutine(waitThenRestoreCoreColor());
}

eg::Routine Boss::waitThenRestoreCoreColor() {
  co_await eg::WaitSeconds{0.1f};
  VertexColorUtil::ColorMeshSingleColor(coreMesh, coreColor);
}

// A wreck wins nothing: with the gun destroyed (or the level already won at
// the finish) the boss is left standing broken and the level is not completed.
void Boss::startDeathSequence() {
  const Gun* gun = controller() ? controller()->gunScript : nullptr;
  if (dying_ || (gun && (gun->died || gun->reachedTheFinish))) return;
  dying_ = true;
  startRoutine(fullDeathSequence());
}

// ---------------------------------------------------------------- a gun's end
eg::Routine Boss::gunDeathSequence(eg::Node* gunObject) {
  for (int i = 0; i < 3; ++i) {
    if (sounds()) sounds()->playBombExplodeSound();
    const eg::Vec3 q = scatter(gunObject->position(), {-0.5f, 0.5f}, {-0.5f, 0.5f}, {-1.1f, 0});
    puff(q, 3.5f, 4.4f);
    popCoin(q);
    co_await eg::WaitRealSeconds{0.15f};
  }
  gunObject->setActive(false);
}

// ---------------------------------------------------------------- the boss's end
eg::Routine Boss::fullDeathSequence() {
  Gun* gun = controller() ? controller()->gunScript : nullptr;
  if (gun) gun->reachedTheFinish = true;  // the gun stops firing, coasts to a stop and can no longer die
  const eg::Vec2 across{-0.95f, 0.95f}, up{-0.5f, 0.5f}, along{-1, 1};
  for (int i = 0; i < 10; ++i) {
    if (sounds()) {
      sounds()->playBombExplodeSound();
      sounds()->playCollectSound();
    }
    const eg::Vec3 q = scatter(centre(), across, up, along);
    puff(q, 6.5f, 8.4f);
    blast(q);
    popCoin(q);
    co_await eg::WaitRealSeconds{0.1f};
    popCoin(scatter(centre(), across, up, along));
    co_await eg::WaitRealSeconds{0.1f};
  }

  AppState::gameState = AppState::GameState::levelComplete;
  haptic(eg::HapticKind::success);
  AppState::deathsSinceLastLevelCompletion = 0;
  if (gun) gun->confetti->play();
  if (auto* c = controller()) c->startLevelCompleteSequence();

  for (eg::Collider* core : {coreCollider1, coreCollider2}) core->setEnabled(false);
  breakApart();
  for (int i = 0; i < 3; ++i) popCoin(centre());
  node().setActive(false);
}

// The pieces leave the boss behind: they stay in the world when it goes.
eg::Vec3 Boss::centre() const { return node().transformPoint(bodyCentre); }

void Boss::blast(eg::Vec3 at) {
  explosionEffect->node().setPosition(at);
  explosionEffect->play();
}

void Boss::breakApart() {
  const eg::Vec3 from = centre();
  // The last fireball outlives the boss, like the pieces.
  blast(from);
  explosionEffect->node().setParent(nullptr, true);
  for (auto* pieces : {&coreDebris, &bodyDebris}) {
    for (eg::Node* piece : *pieces) {
      piece->setParent(nullptr, true);
      piece->setActive(true);
    }
    ::throwDebris(from, *pieces, pieces == &coreDebris ? coreDebrisRigidBodies : bodyDebrisRigidBodies, 200.01f,
                  400.01f);
  }
}
