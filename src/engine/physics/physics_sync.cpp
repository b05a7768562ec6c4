// Poses between nodes and Bullet. Every node carries a pose version that
// rises whenever it or a parent moves; each body and collider remembers the
// version Bullet agrees with. A differing version before a step is a move by
// code (a teleport, a kinematic move, a rescale, a reparent); after a step the
// awake bodies' new poses are written to their nodes and the versions taken
// in, so our own writes never read as code moves.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/text_format.h"
#include "engine/physics/physics_impl.h"

namespace eg::detail {

namespace {
bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(Quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

std::string describe(Vec3 v) {
  return "(" + formatFloat(v.x) + ", " + formatFloat(v.y) + ", " + formatFloat(v.z) + ")";
}

// Within float noise of each other: a part whose pose in its body is the same.
bool samePlace(Vec3 a, Vec3 b) { return glm::length(a - b) <= 1e-5f * (1.0f + glm::length(a)); }
bool sameTurn(Quat a, Quat b) { return std::abs(glm::dot(a, b)) >= 1.0f - 1e-6f; }

// The same pose but for rounding: a few float steps apart, no more, so that
// even the smallest move made on purpose still counts as one.
bool unmoved(Vec3 a, Vec3 b, Quat qa, Quat qb) {
  constexpr float kSteps = 4 * std::numeric_limits<float>::epsilon();
  for (int i = 0; i < 3; ++i)
    if (std::abs(a[i] - b[i]) > kSteps * (1 + std::abs(a[i]))) return false;
  const float sign = glm::dot(qa, qb) < 0 ? -1.0f : 1.0f;  // q and -q are one turn
  for (int i = 0; i < 4; ++i)
    if (std::abs(qa[i] - sign * qb[i]) > kSteps) return false;
  return true;
}

// No further apart than a body still by the sleep speeds drifts in
// `seconds`. For small turns |qa - qb| is half the angle between them.
bool withinStillDrift(Vec3 a, Vec3 b, Quat qa, Quat qb, float seconds) {
  const float sign = glm::dot(qa, qb) < 0 ? -1.0f : 1.0f;
  return glm::length(a - b) <= kLinearSleepSpeed * seconds &&
         glm::length(qa - sign * qb) <= 0.5f * kAngularSleepSpeed * seconds;
}
}  // namespace

bool checkFinite(Vec3 v, const Node& node, const char* what) {
  if (finite(v)) return true;
  log::warn("Physics: " + node.name() + ": " + what + " " + describe(v) + " is not finite; ignored");
  return false;
}

// ---------------------------------------------------------------- before a step
void Physics::syncBodies() {
  for (RigidBody* b : bodies_)
    if (b && b->state_ && !b->dirty_ && b->node().poseVersion() != b->state_->syncedVersion) teleport(*b);
}

void Physics::teleport(RigidBody& b) {
  BodyState& s = *b.state_;
  btRigidBody& rb = *s.rigidBody;
  Node& n = b.node();
  const Vec3 p = n.position();
  const Quat q = n.rotation();
  if (!finite(p) || !finite(q)) {
    const btTransform t = rb.getWorldTransform() * s.centerOfMassInverse;
    log::warn("Physics: " + n.name() + " was moved to a pose that is not finite; it stays at " +
              describe(toVec3(t.getOrigin())));
    n.setPositionAndRotation(toVec3(t.getOrigin()), toQuat(t.getRotation()));
    s.syncedVersion = n.poseVersion();
    return;
  }
  // Code that writes a body's own pose back (holding it in place, say)
  // moves nothing: waking it would keep it from ever sleeping.
  const btTransform now = s.offsetCenter ? rb.getWorldTransform() * s.centerOfMassInverse : rb.getWorldTransform();
  if (!b.kinematic_ && unmoved(p, toVec3(now.getOrigin()), q, toQuat(now.getRotation()))) {
    s.syncedVersion = n.poseVersion();
    return;
  }
  const btTransform t = s.offsetCenter ? toBt(p, q) * s.centerOfMass : toBt(p, q);
  rb.setWorldTransform(t);
  // A kinematic body keeps its previous pose there, so Bullet knows how fast it went.
  if (!b.kinematic_) rb.setInterpolationWorldTransform(t);
  // Awake for a step to meet what it now touches. A correction no bigger
  // than a still body's own drift (still by the average over kStillWindow,
  // it may have drifted that long) does not restart its wait to sleep, or a
  // hold that writes back a settled pose would keep it awake for good; a
  // real move wakes what rested on it, which must not sleep on in the air.
  // Bullet itself wakes whatever an awake kinematic body touches.
  const btScalar stillFor = rb.getDeactivationTime();
  rb.activate(true);
  const float drifting = std::max(stepSeconds_, std::min(static_cast<float>(stillFor), kStillWindow));
  if (!b.kinematic_) {
    if (withinStillDrift(p, toVec3(now.getOrigin()), q, toQuat(now.getRotation()), drifting))
      rb.setDeactivationTime(stillFor);
    else {
      s.object.movedByCode = true;
      bullet_->world.wakeTouching(rb);
    }
  }
  bullet_->world.updateSingleAabb(&rb);
  s.syncedVersion = n.poseVersion();
  s.awake = true;
}

void Physics::syncColliders() {
  for (Collider* c : colliders_) {
    if (!c || c->dirty_) continue;
    const Node& n = c->node();
    if (n.layer() != c->builtLayer_) {
      invalidate(*c);
      continue;
    }
    if (n.poseVersion() == c->syncedVersion_) continue;
    c->syncedVersion_ = n.poseVersion();
    if (needsRebuild(*c)) {
      if (!rescaleInPlace(*c)) invalidate(*c);
    } else if (c->own_) {
      placeOwnObject(*c);
    }
  }
}

bool Physics::needsRebuild(const Collider& c) const {
  const Node& n = c.node();
  if (findOwner(c) != c.owner_ || n.lossyScale() != c.builtScale_) return true;
  if (c.own_ || !c.owner_ || &c.owner_->node() == &n) return false;
  // A part on a child node: did it move within its body?
  const Node& bodyNode = c.owner_->node();
  const Quat toBody = glm::inverse(bodyNode.rotation());
  const Vec3 position = toBody * (n.transformPoint(c.center_) - bodyNode.position());
  const Quat rotation = glm::normalize(toBody * n.rotation());
  return !samePlace(position, c.partPosition_) || !sameTurn(rotation, c.partRotation_);
}

void Physics::placeOwnObject(Collider& c) {
  const Node& n = c.node();
  if (!finite(n.position()) || !finite(n.rotation())) {
    log::warn("Physics: " + n.name() + " was moved to a pose that is not finite; its collider stays");
    return;
  }
  btCollisionObject& co = *c.own_->object3d;
  co.setWorldTransform(colliderTransform(c, c.center_));
  bullet_->world.updateSingleAabb(&co);
  if (c.trigger_) wakeTrigger(c);
}

void Physics::wakeTrigger(Collider& c) {
  c.own_->object3d->setActivationState(ACTIVE_TAG);
  if (!c.own_->woken) {
    c.own_->woken = true;
    wokenTriggers_.push_back(&c);
  }
}

// ---------------------------------------------------------------- after a step
void Physics::sleepTriggers() {
  for (Collider* c : wokenTriggers_) {
    c->own_->woken = false;
    c->own_->object3d->setActivationState(ISLAND_SLEEPING);
  }
  wokenTriggers_.clear();
}

void Physics::writeBack() {
  for (RigidBody* b : bodies_) {
    if (!b || !b->state_ || b->kinematic_) continue;
    BodyState& s = *b->state_;
    btRigidBody& rb = *s.rigidBody;
    // A body that fell asleep in this step still gets this step's last move.
    const bool active = rb.isActive();
    if (!active && !s.awake) continue;
    s.awake = active;
    const btTransform t = s.offsetCenter ? rb.getWorldTransform() * s.centerOfMassInverse : rb.getWorldTransform();
    const Vec3 p = toVec3(t.getOrigin());
    const Quat q = toQuat(t.getRotation());
    Node& n = b->node();
    if (!finite(p) || !finite(q)) {
      log::error("Physics: " + n.name() + " left the finite world; put back at " + describe(n.position()) +
                 ", at rest");
      rb.setLinearVelocity(btVector3(0, 0, 0));
      rb.setAngularVelocity(btVector3(0, 0, 0));
      s.syncedVersion = 0;  // the next sync teleports it back to its node
      continue;
    }
    n.setPositionAndRotation(p, q);
    s.syncedVersion = n.poseVersion();
    for (Collider* part : b->parts_) part->syncedVersion_ = part->node().poseVersion();
  }
}

void Physics::compact() {
  std::erase(bodies_, nullptr);
  std::erase(colliders_, nullptr);
  for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->slot_ = i;
  for (std::size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->slot_ = i;
  holes_ = false;
}

}  // namespace eg::detail
