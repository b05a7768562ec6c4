// The play scene controller's coins, enemy shots, damage effects and air
// strike. A coin is counted and stored the moment it is awarded; its flight
// into the gun is only a show. Coins and enemy bullets come from pools made
// at set-up and are reused round-robin, whatever the slot is doing.
#include <algorithm>
#include <array>

#include "actors/gun.h"
#include "engine/core/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particle_effect.h"
#include "engine/render/text_mesh.h"
#include "play/controller.h"
#include "play/controller_parts.h"
#include "state/app_state.h"

using eg::Random;
using eg::Vec3;

namespace {

// Where coins fly to: the gun as it publishes itself, else the scene's gun.
eg::Node* coinTarget(eg::Node* sceneGun) {
  return Gun::playerGunTransformStaticRef ? Gun::playerGunTransformStaticRef : sceneGun;
}

}  // namespace

// ---------------------------------------------------------------- coins
void ShooterPlaySceneController::popCoinUpAndIntoPlayer(Vec3 pos, bool largeSpread) {
  startRoutine(popCoinUpAndIntoPlayerRoutine(pos, largeSpread));
}

eg::Routine ShooterPlaySceneController::popCoinUpAndIntoPlayerRoutine(Vec3 pos, bool largeSpread) {
  // Counted and stored before anything can go wrong with the flight. The
  // store gains one on what it holds, not on the counter's copy: a gun
  // bought on the gun wall meanwhile must stay paid for.
  localCoinCount = std::min(localCoinCount + 1, AppState::kMaxCount);
  AppState::AddCoins(1);
  EG_ASSERT(coinCountText && coinCounterGraphic);
  coinCountText->setText(std::to_string(localCoinCount));
  coinCounterGraphic->setLocalScale(coinGraphicOriginalScale * 1.6f);
  const float x = Random::range(0.0f, 360.0f);
  const float y = 90 + Random::range(-20.0f, 20.0f);
  coinCounterGraphic->setLocalEulerAngles({x, y, 90});

  eg::Node* c = coins[coinIndex];
  eg::RigidBody* body = coinRigidBodies[coinIndex];
  coinIndex = (coinIndex + 1) % coinPoolSize;
  if (!c) co_return;  // no coin template in this scene: counted, not shown

  c->setActive(true);
  c->setPositionAndRotation(pos, eg::fromEuler(90, 0, 0));
  const float s = largeSpread ? 11.0f : 5.0f;
  if (body) {
    const float vx = Random::range(-s, s);
    const float vz = Random::range(-s, s);
    body->setVelocity({vx, 15, vz});
    const float wx = Random::range(-10.5f, 10.5f);
    const float wy = Random::range(-20.5f, 20.5f);
    body->setAngularVelocity({wx, wy, 0});
  }

  // Pop: 25 frames growing from 1.4 to 2.6.
  float f = 0;
  do {
    c->setLocalScale(f + 1.4f);
    co_await eg::WaitFrame{};
    f += 0.05f;
  } while (f < 1.2f);

  // Home in: the horizontal gap shrinks by 1/d a frame while physics keeps the height.
  float d = 1.05f;
  for (int i = 0; i < 200; ++i) {
    const Vec3 p = c->position();
    const eg::Node* target = coinTarget(gun);
    const Vec3 g = target ? target->position() : p;
    c->setPosition({g.x - (g.x - p.x) / d, p.y, g.z - (g.z - p.z) / d});
    d += 0.005f;
    c->setLocalScale(1.4f / d);
    co_await eg::WaitFrame{};
  }
  co_await eg::WaitRealSeconds{0.5f};
  c->setActive(false);
}

// ---------------------------------------------------------------- enemy shots
void ShooterPlaySceneController::fireEnemyBullet(Vec3 pos, Vec3 v) {
  if (!AppState::controlsEnabled) return;
  const int i = enemyShotIndex;
  enemyShotIndex = (enemyShotIndex + 1) % enemyShotPoolSize;
  eg::Node* bullet = enemyBullets[i];
  if (!bullet) return;  // no enemy bullet template in this scene
  bullet->setActive(true);
  if (eg::RigidBody* body = enemyBulletRigidBodies[i]) {
    body->setPosition(pos);
    body->setVelocity(v);
  } else {
    bullet->setPosition(pos);
  }
  startRoutine(waitThenHideBullet(bullet, nullptr));
}

// ---------------------------------------------------------------- damage effects
void ShooterPlaySceneController::showDamageEffect(Vec3 pos, float sizeMin, float sizeMax) {
  const float size = Random::range(sizeMin, sizeMax);
  eg::ParticleEffect* effect = damageEffectCount % 2 == 1 ? damageEffect2 : damageEffect1;
  damageEffectCount += 1;
  EG_ASSERT(effect);
  effect->node().setLocalScale(size);
  effect->node().setPosition(pos);
  effect->play();
}

// ---------------------------------------------------------------- air strike
void ShooterPlaySceneController::activateAirStrike() { startRoutine(airStrikeRoutine()); }

eg::Routine ShooterPlaySceneController::airStrikeRoutine() {
  const std::array<eg::Node*, 3> missiles{missile1, missile2, missile3};
  // Ten above the gun, four apart across it, a little jitter each.
  const std::array<float, 3> across{-4, 0, 4};
  for (std::size_t i = 0; i < missiles.size(); ++i) {
    eg::Node* m = missiles[i];
    EG_ASSERT(m);
    m->setActive(true);
    m->setParent(gun, false);
    const float x = Random::range(-1.5f, 1.5f) + across[i];
    const float y = Random::range(-0.5f, 0.5f) + 10;
    const float z = Random::range(-0.5f, 0.5f);
    m->setLocalPosition({x, y, z});
  }
  for (eg::Node* m : missiles) m->setParent(nullptr, true);
  // Steeply down along the track's heading, then drawn back up their own axis.
  for (eg::Node* m : missiles) {
    const float pitch = 96 + Random::range(-1.5f, 2.5f);
    const float heading = gunRotOffset + Random::range(-0.8f, 0.8f);
    m->setEulerAngles({pitch, heading, 0});
  }
  // From here each missile flies on its own thrust (Missile).
  for (eg::Node* m : missiles) m->translate(m->up() * -12.0f);
  co_return;
}
