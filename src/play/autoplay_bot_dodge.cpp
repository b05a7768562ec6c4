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

// The shot's centre over [0, horizon] against the box grown by its radius,
// in the box's own axes.
bool meets(const Footprint& box, const GunMotion& gun, const IncomingShot& shot, float horizon) {
  const eg::Vec3 forward = directionOf(gun.heading);
  const eg::Vec3 right{forward.z, 0, -forward.x};
  const eg::Vec3 d = shot.position - gun.position, v = shot.velocity - gun.velocity;
  const eg::Vec3 start{glm::dot(d, right), d.y, glm::dot(d, forward)};
  const eg::Vec3 speed{glm::dot(v, right), v.y, glm::dot(v, forward)};
  const float r = shot.radius;
  const eg::Vec3 lo{-box.halfWidth - r, box.bottom - r, -box.back - r};
  const eg::Vec3 hi{box.halfWidth + r, box.top + r, box.front + r};
  return segmentMeetsBox(start, start + speed * horizon, lo, hi);
}

std::optional<float> firstKillingShot(const Road& road, eg::Vec3 muzzle, eg::Vec3 direction, float shotSpeed,
                                      float shotRange, float gunSpeed, float laneHalfWidth) {
  constexpr float kSample = 0.5f;  // units along the line of fire
  const eg::Vec3 flat = glm::length(eg::Vec3{direction.x, 0, direction.z}) > 1e-6f
                            ? glm::normalize(eg::Vec3{direction.x, 0, direction.z})
                            : eg::Vec3{0};
  if (shotSpeed <= 0 || gunSpeed <= 0 || flat == eg::Vec3{0}) return std::nullopt;
  std::optional<float> first;
  for (float s = 0; s <= shotRange; s += kSample) {
    const Road::Place p = road.place(muzzle + flat * s);
    if (p.distance < 0 || std::abs(p.lateral) > laneHalfWidth) continue;
    // The gun gets there in distance / gunSpeed; the shot needs s / shotSpeed.
    const float leave = p.distance / gunSpeed - s / shotSpeed;
    if (leave >= 0 && (!first || leave < *first)) first = leave;
  }
  return first;
}

const std::vector<IncomingShot>& incomingShots(const ShooterPlaySceneController& c) {
  // One list refilled every frame, so dodging allocates nothing in play.
  static std::vector<IncomingShot> shots;
  shots.clear();
  shots.reserve(c.enemyBullets.size());  // room for every shot of the pool, taken once
  if (!c.gun) return shots;
  const float timeScale = eg::Time::timeScale();
  for (std::size_t i = 0; i < c.enemyBullets.size(); ++i) {
    const eg::Node* b = c.enemyBullets[i];
    const eg::RigidBody* body = c.enemyBulletRigidBodies[i];
    if (!b || !body || !b->activeInHierarchy()) continue;
    if (glm::length(b->position() - c.gun->position()) > kDodgeReach) continue;
    const auto* ball = b->get<eg::SphereCollider>();
    shots.push_back({b->position(), body->velocity() * timeScale, ball ? ball->radius() * b->localScale().x : 0.25f});
  }
  return shots;
}

std::optional<float> dodgingSwing(const std::vector<IncomingShot>& shots, const Footprint& box, const GunMotion& gun,
                                  float trackHeading, float wanted, float widest,
                                  const std::function<bool(float)>& allowed) {
  if (shots.empty()) return std::nullopt;
  const auto clear = [&](float swing) {
    const GunMotion turned{gun.position, trackHeading + swing, gun.velocity};
    return std::none_of(shots.begin(), shots.end(),
                        [&](const IncomingShot& s) { return meets(box, turned, s, kDodgeHorizon); });
  };
  // Outwards from the wanted swing, a step to each side in turn.
  for (float offset = 0; offset <= 2 * widest; offset += kSwingStep)
    for (const float s : {wanted + offset, wanted - offset}) {
      if (std::abs(s) <= widest && allowed(s) && clear(s)) return s;
      if (offset == 0) break;
    }
  return std::nullopt;
}

}  // namespace autoplay
