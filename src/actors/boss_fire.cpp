// The boss's fire: the fire tick that each behaviour takes, the rule lists
// that choose what a tick fires, and the routines that fire bursts, volleys
// and the barrage. Every shot goes through the controller's enemy-bullet
// pool, from a muzzle along its forward direction.
//
// In the rules m is the tick count modulo 3 (the first tick has m = 1);
// L and R mean the left and right gun still have hit points.
#include <cmath>

#include "actors/boss.h"
#include "engine/render/particle_effect.h"
#include "play/controller.h"

// ---------------------------------------------------------------- the tick
// Regular fire stops at the limit; in the same frame the barrage starts, and
// the timer parked above 5 keeps it from ever starting again.
void Boss::fireTick(const Cadence& cadence, void (Boss::*rules)(int)) {
  const float t = timeSinceActivation;
  const bool limited = cadence.limit > 0;
  if (timeSinceLastBehaviorTick > cadence.T && (!limited || t < cadence.limit)) {
    behaviorTickCount += 1;
    timeSinceLastBehaviorTick = cadence.reset;
    (this->*rules)(static_cast<int>(std::fmod(behaviorTickCount, 3.0f)));
  } else if (limited && timeSinceLastBehaviorTick < 5 && t >= cadence.limit) {
    timeSinceLastBehaviorTick = 5.01f;
    startRoutine(killPlayer());
  }
}

// ---------------------------------------------------------------- the rules
void Boss::rules1(int m) {
  if (m == 0 && L()) single(shotSpawnLeft, shotSpawn1effect);
  else if (m == 1 && R()) single(shotSpawnRight, shotSpawn2effect);
  else single(shotSpawnCenter, shotSpawn3effect);
}

void Boss::rules2(int m) { sideOrCentreBursts(m, shotSpawn1effect, shotSpawn2effect); }
void Boss::rules8(int m) { sideOrCentreBursts(m, shotSpawn2effect, shotSpawn1effect); }

void Boss::sideOrCentreBursts(int m, eg::ParticleEffect* leftFlash, eg::ParticleEffect* rightFlash) {
  if (!L() && !R()) {
    timeSinceLastBehaviorTick = 0.5f;
    burst(shotSpawnCenter, shotSpawn3effect, 9, 0.15f, 7);
  } else if (m == 0 && L()) {
    burst(shotSpawnLeft, leftFlash, 5, 0.13f, 7);
  } else if (m == 1 && R()) {
    burst(shotSpawnRight, rightFlash, 5, 0.13f, 7);
  }
}

void Boss::rules3(int m) {
  if (m == 0 && L()) {
    timeSinceLastBehaviorTick = 1.4f;
    burst(shotSpawnLeft, shotSpawn3effect, 4, 0.12f, 8);
  } else if (m == 1 && R()) {
    timeSinceLastBehaviorTick = 1.4f;
    burst(shotSpawnRight, shotSpawn3effect, 4, 0.12f, 8);
  } else if (m == 2) {
    timeSinceLastBehaviorTick = 0.5f;
    burst(shotSpawnCenter, shotSpawn3effect, 9, 0.15f, 7);
  } else {
    single(shotSpawnCenter, shotSpawn3effect);
  }
}

// The centre burst grows with the fight: as many shots as ticks so far.
void Boss::rules4(int m) {
  if (m == 0 && L()) {
    timeSinceLastBehaviorTick = 1.4f;
    burst(shotSpawnLeft, shotSpawn3effect, 2, 0.12f, 12);
  } else if (m == 1 && R()) {
    timeSinceLastBehaviorTick = 1.4f;
    burst(shotSpawnRight, shotSpawn3effect, 2, 0.12f, 12);
  } else if (m == 2) {
    timeSinceLastBehaviorTick = 0;
    burst(shotSpawnCenter, shotSpawn3effect, static_cast<int32_t>(behaviorTickCount), 0.11f, 7);
  } else {
    single(shotSpawnCenter, shotSpawn3effect);
  }
}

void Boss::rules5(int m) {
  if (m == 0 && L()) {
    timeSinceLastBehaviorTick = 1.6f;
    burst(shotSpawnLeft, shotSpawn2effect, 2, 0.3f, 9);
  } else if (m == 1 && R()) {
    timeSinceLastBehaviorTick = 1.6f;
    burst(shotSpawnRight, shotSpawn1effect, 2, 0.3f, 9);
  } else if (m == 2 && L() && R()) {
    timeSinceLastBehaviorTick = 1.6f;
    burst(shotSpawnCenter, shotSpawn3effect, 2, 0.3f, 9);
  } else {
    timeSinceLastBehaviorTick = 1.75f;
    burst(shotSpawnCenter, shotSpawn3effect, 3, 0.1f, 13);
    shotSpawn3effect->play();
  }
}

void Boss::rules6(int m) {
  if (m == 0 && L()) single(shotSpawnLeft, shotSpawn2effect);
  else if (m == 1 && R()) single(shotSpawnRight, shotSpawn1effect);
  else single(shotSpawnCenter, shotSpawn3effect);
}

void Boss::rules7(int m) {
  if (!L() && !R()) {
    timeSinceLastBehaviorTick = 0;
    burst(shotSpawnCenter, shotSpawn3effect, 10, 0.2f, 10);
  } else if (m == 0 && L()) {
    timeSinceLastBehaviorTick = 1.5f;
    burst(shotSpawnLeft, shotSpawn2effect, 3, 0.25f, 9);
  } else if (m == 2 && R()) {
    timeSinceLastBehaviorTick = 1.5f;
    burst(shotSpawnRight, shotSpawn1effect, 3, 0.25f, 9);
  } else if (m == 1 && L() && R()) {
    timeSinceLastBehaviorTick = 0;
    volley(3, 0.25f, 8);
  } else {
    timeSinceLastBehaviorTick = 1.5f;
    burst(shotSpawnCenter, shotSpawn3effect, 3, 0.2f, 10);
  }
}

void Boss::rules9(int m) {
  if (!L() && !R()) {
    timeSinceLastBehaviorTick = 0;
    burst(shotSpawnCenter, shotSpawn3effect, 10, 0.2f, 12);
  } else if (m == 0 && L()) {
    timeSinceLastBehaviorTick = 1.5f;
    burst(shotSpawnLeft, shotSpawn2effect, 5, 0.25f, 12);
  } else if (m == 2 && R()) {
    timeSinceLastBehaviorTick = 1.5f;
    burst(shotSpawnRight, shotSpawn1effect, 5, 0.25f, 12);
  } else if (m == 1 && L() && R()) {
    timeSinceLastBehaviorTick = 0;
    volley(5, 0.25f, 12);
  } else if (m == 0) {  // the left gun is gone and the right is not
    timeSinceLastBehaviorTick = 1;
    burst(shotSpawnCenter, shotSpawn3effect, 10, 0.2f, 10);
  } else {
    timeSinceLastBehaviorTick = 1.5f;
    burst(shotSpawnCenter, shotSpawn3effect, 5, 0.2f, 12);
  }
}

// ---------------------------------------------------------------- shots
void Boss::single(eg::Node* muzzle, eg::ParticleEffect* flash) { fireFrom(muzzle, flash, kSingleShotSpeed); }

void Boss::burst(eg::Node* muzzle, eg::ParticleEffect* flash, int32_t n, float gap, float speed) {
  startRoutine(fireMultipleShots(muzzle, flash, n, gap, speed));
}

void Boss::volley(int32_t n, float gap, float speed) { startRoutine(fireAllGuns(n, gap, speed)); }

// The flash plays at the muzzle that fires, whichever flash a rule names,
// so the light always comes out of the barrel the shot leaves.
void Boss::fireFrom(eg::Node* muzzle, eg::ParticleEffect* flash, float speed) {
  if (auto* c = ShooterPlaySceneController::staticRef)
    c->fireEnemyBullet(muzzle->position(), muzzle->forward() * speed);
  flash->node().setPositionAndRotation(muzzle->position(), muzzle->rotation());
  flash->play();
}

eg::Routine Boss::fireMultipleShots(eg::Node* shotspawn, eg::ParticleEffect* shotSpawnEffect, int32_t numberOfShots,
                                    float timeBetweenShots, float shotSpeed) {
  for (int32_t i = 0; i < numberOfShots; ++i) {
    fireFrom(shotspawn, shotSpawnEffect, shotSpeed);
    co_await eg::WaitRealSeconds{timeBetweenShots};
  }
}

eg::Routine Boss::fireAllGuns(int32_t numberOfShots, float timeBetweenShots, float shotSpeed) {
  for (int32_t i = 0; i < numberOfShots; ++i) {
    fireFrom(shotSpawnLeft, shotSpawn1effect, shotSpeed);
    fireFrom(shotSpawnRight, shotSpawn2effect, shotSpeed);
    fireFrom(shotSpawnCenter, shotSpawn3effect, shotSpeed);
    co_await eg::WaitRealSeconds{timeBetweenShots};
  }
}

// About 10 s from both side muzzles, whether or not their guns still stand.
eg::Routine Boss::killPlayer() {
  for (int i = 0; i < 100; ++i) {
    fireFrom(shotSpawnLeft, shotSpawn1effect, kBarrageShotSpeed);
    fireFrom(shotSpawnRight, shotSpawn2effect, kBarrageShotSpeed);
    co_await eg::WaitRealSeconds{0.1f};
  }
}
