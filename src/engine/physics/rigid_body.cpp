// RigidBody: settings and motion go straight to Bullet once the body is
// built, and wait on the component until then.
#include "engine/physics/rigid_body.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/text_format.h"
#include "engine/physics/physics_impl.h"

namespace eg {

namespace {
// Passes settings, motion, pose and sleep calls to one of two places: the Bullet body once state_
// exists, or the component's own fields until then. Enabling registers the body with its world's
// physics, and disabling takes it out again. Changes to plain settings are applied to the built
// body, while the kinematic and continuous flags invalidate it. The code relies on physics_ being
// set whenever state_ is, and uses it then without a null check.
uint64_t nextBodySerial = 1;

// Null means not built, and callers then use the kept fields. A parked body counts as not built,
// because parked_ is not looked at.
btRigidBody* bulletOf(const std::unique_ptr<detail::BodyState>& s) { return s ? s->rigidBody.get() : nullptr; }
}  // namespace

RigidBody::RigidBody() : serial_(nextBodySerial++) {}
RigidBody::~RigidBody() {
  // parkedIn_ is separate from physics_, since a disabled body is no longer registered but may
  // still be parked.
  if (parkedIn_) parkedIn_->discardParked(*this);
}

bool RigidBody::finite(Vec3 v, const char* what) const { return detail::checkFinite(v, node(), what); }

// ---------------------------------------------------------------- registration
void RigidBody::onEnable() {
  // In a world without a physics system nothing happens here, and the body goes on using its kept
  // fields.
  if (auto* p = detail::Physics::of(world())) p->add(*this);
}

void RigidBody::onDisable() {
  if (physics_) physics_->remove(*this);
}

// ---------------------------------------------------------------- settings
void RigidBody::setSetting(float& field, float value, bool allowed, const char* what, const char* rule) {
  // The range test alone would let infinity through: setMass(infinity) passes kilograms > 0 and is
  // stopped by isfinite.
  if (!allowed || !std::isfinite(value)) {
    log::warn("Physics: RigidBody on " + node().name() + ": " + what + " " + formatFloat(value) + " is not " + rule +
              "; keeping " + formatFloat(field));
    return;
  }
  field = value;
  // An unbuilt body needs no call, as the field holds the value until the build.
  if (state_) physics_->applySettings(*this);
}

void RigidBody::setMass(float kilograms) { setSetting(mass_, kilograms, kilograms > 0, "mass", "a positive number"); }
void RigidBody::setDrag(float drag) { setSetting(drag_, drag, drag >= 0, "drag", "a number >= 0"); }
void RigidBody::setAngularDrag(float drag) {
  setSetting(angularDrag_, drag, drag >= 0, "angular drag", "a number >= 0");
}

void RigidBody::setUseGravity(bool use) {
  useGravity_ = use;
  if (state_) physics_->applySettings(*this);
}

void RigidBody::setRotationLocks(bool x, bool y, bool z) {
  // The factor scales turning per axis: locks (true, false, true) give {0, 1, 0}, which leaves
  // only turning about y.
  angularFactor_ = {x ? 0.0f : 1.0f, y ? 0.0f : 1.0f, z ? 0.0f : 1.0f};
  if (state_) physics_->applySettings(*this);
}

void RigidBody::setKinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  // Tests physics_, not state_, so a body registered but not yet built is reported too.
  if (physics_) physics_->invalidate(*this);
}

void RigidBody::setContinuousCollision(bool on) {
  if (continuous_ == on) return;
  continuous_ = on;
  if (physics_) physics_->invalidate(*this);
}

// ---------------------------------------------------------------- motion
Vec3 RigidBody::velocity() const {
  const btRigidBody* rb = bulletOf(state_);
  return rb ? detail::toVec3(rb->getLinearVelocity()) : velocity_;
}

void RigidBody::setVelocity(Vec3 v) {
  if (!finite(v, "velocity")) return;
  if (btRigidBody* rb = bulletOf(state_)) {
    rb->setLinearVelocity(detail::toBt(v));
    // A zero velocity does not wake a sleeping body; any other must, or Bullet would not move it.
    if (v != Vec3{0}) rb->activate(true);
  } else {
    velocity_ = v;
    if (v != Vec3{0}) asleep_ = false;
  }
}

Vec3 RigidBody::angularVelocity() const {
  const btRigidBody* rb = bulletOf(state_);
  return rb ? detail::toVec3(rb->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::setAngularVelocity(Vec3 w) {
  if (!finite(w, "angular velocity")) return;
  if (btRigidBody* rb = bulletOf(state_)) {
    rb->setAngularVelocity(detail::toBt(w));
    if (w != Vec3{0}) rb->activate(true);
  } else {
    angularVelocity_ = w;
    if (w != Vec3{0}) asleep_ = false;
  }
}

void RigidBody::addForce(Vec3 force) {
  // A kinematic body drops forces, so none is left pending if it turns dynamic later.
  if (!finite(force, "force") || kinematic_ || force == Vec3{0}) return;
  if (btRigidBody* rb = bulletOf(state_)) {
    rb->applyCentralForce(detail::toBt(force));
    rb->activate(true);
  } else {
    // Forces add up until the build, as they do in Bullet: (1,0,0) and then (2,0,0) leave (3,0,0).
    pendingForce_ += force;
    asleep_ = false;
  }
}

void RigidBody::addVelocity(Vec3 delta) {
  if (!finite(delta, "velocity change")) return;
  // setVelocity checks the sum again, so two finite values that overflow when added are refused.
  setVelocity(velocity() + delta);
}

// ---------------------------------------------------------------- pose
Vec3 RigidBody::position() const {
  if (!state_) return node().position();
  // Bullet's transform sits at the centre of mass, so the inverse offset leads back to the node.
  // Unrotated, an origin of (5,3,0) with an inverse offset of (0,-1,0) gives (5,2,0).
  const btTransform t = state_->rigidBody->getWorldTransform() * state_->centerOfMassInverse;
  return detail::toVec3(t.getOrigin());
}

Quat RigidBody::rotation() const {
  if (!state_) return node().rotation();
  const btTransform t = state_->rigidBody->getWorldTransform() * state_->centerOfMassInverse;
  return detail::toQuat(t.getRotation());
}

void RigidBody::setPosition(Vec3 p) {
  if (!finite(p, "position")) return;
  // The node must move first: teleport is handed no pose, only the body.
  node().setPosition(p);
  if (state_) physics_->teleport(*this);
}

void RigidBody::setRotation(Quat q) {
  if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w) ||
      glm::dot(q, q) == 0.0f) {
    log::warn("Physics: RigidBody on " + node().name() + ": rotation is not a finite rotation; ignored");
    return;
  }
  node().setRotation(q);
  if (state_) physics_->teleport(*this);
}

// ---------------------------------------------------------------- sleep
bool RigidBody::isSleeping() const {
  const btRigidBody* rb = bulletOf(state_);
  // A body that merely wants to deactivate still counts as awake, so this can be false just after
  // sleepIfStill returned true.
  return rb ? rb->getActivationState() == ISLAND_SLEEPING : asleep_;
}

void RigidBody::sleep() {
  if (btRigidBody* rb = bulletOf(state_)) {
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->clearForces();
    rb->setActivationState(ISLAND_SLEEPING);
  } else {
    // Pending motion is dropped as well, or the build would start from it.
    velocity_ = angularVelocity_ = pendingForce_ = Vec3{0};
    asleep_ = true;
  }
}

bool RigidBody::sleepIfStill() {
  btRigidBody* rb = bulletOf(state_);
  if (!rb || kinematic_) return false;
  const int state = rb->getActivationState();
  if (state == ISLAND_SLEEPING) return true;
  // Bullet's setActivationState does not leave these two states, so the request below would have
  // no effect.
  if (state == DISABLE_DEACTIVATION || state == DISABLE_SIMULATION) return false;
  if (!detail::stillByRecentMotion(*rb, state_->object)) return false;
  // As if it had waited: its island sleeps once every member wants to.
  rb->setActivationState(WANTS_DEACTIVATION);
  // The larger value wins, so a body that has already waited longer keeps its time.
  rb->setDeactivationTime(std::max<btScalar>(rb->getDeactivationTime(), detail::kTimeToSleep));
  return true;
}

void RigidBody::wakeUp() {
  if (btRigidBody* rb = bulletOf(state_)) rb->activate(true);
  asleep_ = false;
}

}  // namespace eg
