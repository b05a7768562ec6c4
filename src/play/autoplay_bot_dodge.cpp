// The autoplay bot's dodge: bullets against the gun's turned box.
#include "play/autoplay_bot_dodge.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "play/controller.h"

namespace autoplay {

namespace {
constexpr float kSwingStep = 2;  // degrees between the swings tried
}  // namespace

// The slab test of the shot's centre against the box grown by its radius,
// in the box's own axes, over [0, horizon].
bool meets(const Footprint& box, const GunMotion& gun, const IncomingShot& shot, float horizon) {
  const eg::Vec3 forward = directionOf(gun.heading);
  const eg::Vec3 right{forward.z, 0, -forward.x};
  const eg::Vec3 d = shot.position - gun.position, v = shot.velocity - gun.velocity;
  const eg::Vec3 start{glm::dot(d, right), d.y, glm::dot(d, forward)};
  const eg::Vec3 speed{glm::dot(v, right), v.y, glm::dot(v, forward)};
  const float r = shot.radius;
  const eg::Vec3 lo{-box.halfWidth - r, box.bottom - r, -box.back - r};
  const eg::Vec3 hi{box.halfWidth + r, box.top + r, box.front + r};
  float enter = 0, leave = horizon;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::abs(speed[axis]) < 1e-6f) {
      if (start[axis] < lo[axis] || start[axis] > hi[axis]) return false;
      continue;
    }
    float t0 = (lo[axis] - start[axis]) / speed[axis], t1 = (hi[axis] - start[axis]) / speed[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

void Dodge::look(const ShooterPlaySceneController& c) {
  shots_.clear();
  if (!c.gun) return;
  const float timeScale = eg::Time::timeScale();
  for (std::size_t i = 0; i < c.enemyBullets.size(); ++i) {
    const eg::Node* b = c.enemyBullets[i];
    const eg::RigidBody* body = c.enemyBulletRigidBodies[i];
    if (!b || !body || !b->activeInHierarchy()) continue;
    if (glm::length(b->position() - c.gun->position()) > kReach) continue;
    const auto* ball = b->get<eg::SphereCollider>();
    shots_.push_back({b->position(), body->velocity() * timeScale, ball ? ball->radius() * b->localScale().x : 0.25f});
  }
}

bool Dodge::anyMeets(const Footprint& box, GunMotion gun) const {
  return std::any_of(shots_.begin(), shots_.end(),
                     [&](const IncomingShot& s) { return meets(box, gun, s, kHorizon); });
}

std::optional<float> Dodge::swing(const Footprint& box, const GunMotion& gun, float trackHeading, float wanted,
                                  float widest, const std::function<bool(float)>& allowed) const {
  if (shots_.empty()) return std::nullopt;
  // Outwards from the wanted swing, a step to each side in turn.
  for (float offset = 0; offset <= 2 * widest; offset += kSwingStep)
    for (const float s : {wanted + offset, wanted - offset}) {
      if (std::abs(s) > widest || !allowed(s)) continue;
      if (!anyMeets(box, {gun.position, trackHeading + s, gun.velocity})) return s;
      if (offset == 0) break;
    }
  return std::nullopt;
}

}  // namespace autoplay
