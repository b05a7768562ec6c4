// A rigid body: makes its node a simulated object. Dynamic bodies fall,
// collide and are pushed; kinematic bodies go where code puts their node and
// push dynamic ones out of the way. The body's shape is the compound of the
// colliders on its node and on descendants that have no body of their own.
//
// Every setting may be changed at any time, also right after Node::add (the
// Bullet side is built before the next physics step). Units: kilograms,
// metres, seconds; angular velocities in radians per second.
//
// Drag: each step, after that step's forces and contacts,
//   v <- v / (1 + drag * dt)   and   w <- w / (1 + angularDrag * dt),
// so a drag of 99999 holds a body still while it is set.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"

namespace eg {

class Collider;
namespace detail {
class Physics;
struct BodyState;
}  // namespace detail

class RigidBody final : public Component {
public:
  RigidBody();
  ~RigidBody() override;

  // ---- settings
  float mass() const { return mass_; }
  // A mass that is not a positive finite number is logged and refused.
  void setMass(float kilograms);
  float drag() const { return drag_; }
  void setDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool use);
  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool kinematic);
  // Continuous collision: a body that moves further than half its size in
  // one step is swept along its path, so it cannot pass through thin
  // things. Costly; worth it only for small, fast bodies (shots, missiles).
  bool continuousCollision() const { return continuous_; }
  void setContinuousCollision(bool on);
  // Locks the turning about world x, y or z against contacts and forces
  // (a walker that must not tip over); code may still set the rotation.
  void setRotationLocks(bool x, bool y, bool z);
  bool rotationLocked(int axis) const { return angularFactor_[axis] == 0; }

  // ---- motion (a kinematic body's velocity is what its moves amount to)
  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 radiansPerSecond);
  // A continuous force over the current physics step (the next one when
  // called between steps): the velocity gains force / mass * step length.
  void addForce(Vec3 force);
  void addVelocity(Vec3 delta);

  // ---- pose: where the body is after the last step
  Vec3 position() const;
  Quat rotation() const;
  // A teleport: the node moves at once and the next step starts from there.
  void setPosition(Vec3 p);
  void setRotation(Quat q);

  // ---- sleep: a sleeping body costs little until something wakes it
  // (a touch from an awake body, a force, a velocity, a move by code).
  bool isSleeping() const;
  // Stops the body and puts it to sleep.
  void sleep();
  void wakeUp();
  // A body that is still now (slower than the sleep speeds of late, as the
  // world judges it) stops waiting out the time to sleep: it sleeps as soon
  // as all it rests on or against may sleep too. Returns whether it was still.
  bool sleepIfStill();

  void onEnable() override;
  void onDisable() override;

private:
  friend class detail::Physics;
  bool finite(Vec3 v, const char* what) const;
  // Sets `field` to `value` when it is finite and `allowed`; else one log
  // line names `what` must be (`rule`) and the value kept.
  void setSetting(float& field, float value, bool allowed, const char* what, const char* rule);

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool kinematic_ = false;
  bool continuous_ = false;
  Vec3 angularFactor_{1};  // 0 on a locked axis
  // Motion kept while the body is out of the Bullet world.
  Vec3 velocity_{0};
  Vec3 angularVelocity_{0};
  Vec3 pendingForce_{0};
  bool asleep_ = false;

  // ---- kept by the physics system
  detail::Physics* physics_ = nullptr;  // set while registered
  uint64_t serial_;
  std::size_t slot_ = 0;
  bool dirty_ = false;             // waiting to be (re)built
  std::vector<Collider*> parts_;   // solid colliders of its shape, by serial
  std::vector<Collider*> riders_;  // triggers that move with it
  std::unique_ptr<detail::BodyState> state_;
  // A disabled body keeps its Bullet side, switched off in the world, so a
  // pooled object that comes back costs no rebuild and no allocation.
  std::unique_ptr<detail::BodyState> parked_;
  detail::Physics* parkedIn_ = nullptr;  // where it is parked, or waits to be
};

}  // namespace eg
