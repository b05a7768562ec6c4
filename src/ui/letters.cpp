// Shaking, jiggling and growing letters and stars.
#include "ui/letters.h"

#include "engine/core/assert.h"
#include "engine/core/random.h"
#include "engine/physics/rigid_body.h"
#include "fx/mesh_colouring.h"
#include "state/app_state.h"
#include "ui/button_support.h"

using eg::Random;
using eg::Routine;
using eg::Vec3;

namespace {

// ---- rigid-body shake

// One shake: passes of four spins (forward, reversed, backward, reversed),
// growing with f, each held for a short random wait.
struct Shake {
  float fFrom, fBelow, increment;
  float zLow, zHigh;  // Z spin of the forward step, as multiples of f
  float waitLow, waitHigh;
  bool realTime;
};

Routine waitFor(const Shake& s) {
  const float w = Random::range(s.waitLow, s.waitHigh);
  if (s.realTime) co_await eg::WaitRealSeconds{w};
  else co_await eg::WaitSeconds{w};
}

void reverseSpin(eg::RigidBody& body) {
  const Vec3 w = body.angularVelocity();
  body.setAngularVelocity({-w.x, 0, -w.z});
}

Routine shakeBody(eg::RigidBody& body, Shake s) {
  for (float f = s.fFrom; f < s.fBelow; f += s.increment) {
    const float x = Random::range(0.2f * f, 2.2f * f);
    body.setAngularVelocity({x, 0, Random::range(s.zLow * f, s.zHigh * f)});
    co_await waitFor(s);
    reverseSpin(body);
    co_await waitFor(s);
    const float back = Random::range(-0.2f * f, -2.2f * f);
    body.setAngularVelocity({back, 0, Random::range(-s.zLow * f, -s.zHigh * f)});
    co_await waitFor(s);
    reverseSpin(body);
    co_await waitFor(s);
  }
}

// A shaking letter moves by its rigid body: the content gives it one.
eg::RigidBody& bodyOf(eg::Component& c) {
  auto* body = c.get<eg::RigidBody>();
  EG_ASSERT(body);
  return *body;
}

// ---- transform jiggle

void turnBy(eg::Node& n, Vec3 step) { n.setEulerAngles(n.eulerAngles() + step); }

// Forever: four phases of three frames, each turning by a small random step
// and then by its reverse, so the node wobbles about where it started.
Routine jiggle(eg::Node& n, float j) {
  for (;;) {
    Vec3 step{Random::range(0.2f * j, 2.2f * j), 0, Random::range(j, 5 * j)};
    for (int phase = 0; phase < 4; ++phase) {
      if (phase == 1 || phase == 3) step = {-step.x, 0, -step.z};
      if (phase == 2) {
        const float x = Random::range(-0.2f * j, -2.2f * j);
        step = {x, 0, Random::range(-j, -5 * j)};
      }
      for (int frame = 0; frame < 3; ++frame) {
        turnBy(n, step);
        co_await eg::WaitFrame{};
      }
    }
  }
}

}  // namespace

using ui_support::colour;

// ---------------------------------------------------------------- ShakyLetter
void ShakyLetter::onEnable() {
  if (!hasRest_) {
    restRotation_ = node().localRotation();
    hasRest_ = true;
    return;
  }
  node().setLocalRotation(restRotation_);
  if (auto* body = get<eg::RigidBody>()) body->setAngularVelocity(Vec3{0});
}

// A letter may be a bare body with no mesh of its own.
void ShakyLetter::onStart() {
  if (mesh) colour(mesh, meshColor);
}

void ShakyLetter::wiggle() { startRoutine(wiggleRoutine()); }
void ShakyLetter::wiggleMore() { startRoutine(wiggleMoreRoutine()); }

Routine ShakyLetter::wiggleRoutine() {
  co_await shakeBody(bodyOf(*this), {0.5f, 2.6f, 0.05f, 0.5f, 3, 0.02f, 0.05f, true});
}

Routine ShakyLetter::wiggleMoreRoutine() {
  co_await shakeBody(bodyOf(*this), {1.5f, 3.6f, 0.05f, 0.5f, 3, 0.02f, 0.04f, true});
}

// ---------------------------------------------------------------- IntroLetter
void IntroLetter::onStart() { startRoutine(wiggleThenFall()); }

Routine IntroLetter::wiggleThenFall() {
  co_await eg::WaitSeconds{Random::range(0.2f, 0.4f)};
  eg::RigidBody* body = &bodyOf(*this);
  // Later levels get a shorter shake: the player has seen it before.
  const float increment = AppState::getCurrentLevelNumber() > 3 ? 0.1f : 0.03f;
  co_await shakeBody(*body, {0, 0.6f, increment, 1, 5, 0.02f, 0.05f, false});
  const float vx = Random::range(-1.5f, 1.5f);
  const float vy = Random::range(1.0f, 2.0f);
  const float vz = Random::range(-1.5f, 1.5f);
  body->setVelocity({vx, vy, vz});
  body->setUseGravity(true);
  co_await eg::WaitSeconds{2};
  node().setActive(false);
}

// ---------------------------------------------------------------- JigglingLetter
void JigglingLetter::onStart() { startRoutine(wiggle()); }

Routine JigglingLetter::wiggle() {
  co_await eg::WaitSeconds{Random::range(0.2f, 0.4f)};
  co_await jiggle(node(), jiggleAmount);
}

// ---------------------------------------------------------------- LevelEndStar
void LevelEndStar::onEnable() { startRoutine(scaleUp()); }

void LevelEndStar::onStart() { colour(mesh, color); }

Routine LevelEndStar::scaleUp() {
  if (!appearing_) fullScale_ = node().localScale();
  appearing_ = true;
  node().setLocalScale(0.01f);
  co_await eg::WaitSeconds{Random::range(2.5f, 4.0f)};
  const float spin = Random::range(400.0f, 800.0f);
  for (float par = 1; par > 0.001f; par *= 0.91f) {
    node().setLocalScale(fullScale_ * (1 - par));
    const Vec3 e = node().eulerAngles();
    node().setEulerAngles({e.x, e.y, spin * par});
    co_await eg::WaitFrame{};
  }
  appearing_ = false;
  co_await wiggle();
}

Routine LevelEndStar::wiggle() { return jiggle(node(), jiggleAmount); }
