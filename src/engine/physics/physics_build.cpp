// The Bullet objects behind components: a body's rigid body and compound
// shape from the solid colliders it owns, and static or trigger colliders'
// own collision objects. Built lazily, in serial order, so the same scene
// always enters Bullet in the same order.
#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <iterator>

#include "engine/physics/physics_impl.h"

namespace eg::detail {

// What buildShape hands over: the shape and where the body's frame sits.
struct Physics::BuiltShape {
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> children;
  btTransform centerOfMass = btTransform::getIdentity();
  bool offsetCenter = false;
  btVector3 unitInertia{0.1f, 0.1f, 0.1f};  // a solid ball of radius 0.5, for shapeless bodies
  float smallestHalfExtent = 0;
};

namespace {
float smallestHalfExtent(const btCollisionShape& shape) {
  btVector3 lo, hi;
  shape.getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 half = (hi - lo) * 0.5f;
  return std::min({half.x(), half.y(), half.z()});
}

float boundsVolume(const btCollisionShape& shape) {
  btVector3 lo, hi;
  shape.getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 d = hi - lo;
  return std::max(d.x() * d.y() * d.z(), 1e-9f);
}

}  // namespace

btTransform colliderTransform(const Collider& c, Vec3 center) {
  const Node& n = c.node();
  return toBt(n.transformPoint(center), n.rotation());
}

void Physics::ensureWorld() {
  if (!bullet_) bullet_ = std::make_unique<BulletWorld>();
}

void Physics::markDirty(RigidBody& b) {
  if (b.dirty_) return;
  b.dirty_ = true;
  dirtyBodies_.push_back(&b);
}

void Physics::invalidate(Collider& c) {
  if (c.physics_ != this || c.dirty_) return;
  detach(c);
  c.dirty_ = true;
  dirtyColliders_.push_back(&c);
}

void Physics::invalidate(RigidBody& b) {
  if (b.physics_ == this) markDirty(b);
}

void Physics::detach(Collider& c) {
  destroyOwnObject(c);
  if (RigidBody* owner = c.owner_) {
    if (std::erase(owner->parts_, &c) > 0) markDirty(*owner);
    std::erase(owner->riders_, &c);
    c.owner_ = nullptr;
  }
}

RigidBody* Physics::findOwner(const Collider& c) const {
  for (const Node* n = &c.node(); n; n = n->parent())
    for (const auto& component : n->components())
      if (auto* b = dynamic_cast<RigidBody*>(component.get()); b && b->physics_ == this) return b;
  return nullptr;
}

// ---------------------------------------------------------------- rebuilding
void Physics::rebuildDirty() {
  if (rebuildAll_) {
    rebuildAll_ = false;
    dirtyBodies_.clear();
    dirtyColliders_.clear();
    for (RigidBody* b : bodies_)
      if (b && b->dirty_) dirtyBodies_.push_back(b);
    for (Collider* c : colliders_)
      if (c && c->dirty_) dirtyColliders_.push_back(c);
  }
  if (dirtyColliders_.empty() && dirtyBodies_.empty()) return;
  ensureWorld();
  auto bySerial = [](const auto* a, const auto* b) { return a->serial_ < b->serial_; };
  collidersToBuild_.swap(dirtyColliders_);
  std::sort(collidersToBuild_.begin(), collidersToBuild_.end(), bySerial);
  for (Collider* c : collidersToBuild_) {
    c->dirty_ = false;
    resolve(*c);
  }
  collidersToBuild_.clear();
  bodiesToBuild_.swap(dirtyBodies_);
  std::sort(bodiesToBuild_.begin(), bodiesToBuild_.end(), bySerial);
  for (RigidBody* b : bodiesToBuild_) {
    b->dirty_ = false;
    rebuildBody(*b);
  }
  bodiesToBuild_.clear();
}

void Physics::resolve(Collider& c) {
  const Node& n = c.node();
  c.builtLayer_ = n.layer();
  c.builtScale_ = n.lossyScale();
  c.syncedVersion_ = n.poseVersion();
  c.owner_ = findOwner(c);
  auto insertBySerial = [&c](std::vector<Collider*>& list) {
    const auto bySerial = [](const Collider* a, const Collider* b) { return a->serial_ < b->serial_; };
    list.insert(std::upper_bound(list.begin(), list.end(), &c, bySerial), &c);
  };
  if (c.owner_ && !c.trigger_) {
    insertBySerial(c.owner_->parts_);
    markDirty(*c.owner_);
    return;
  }
  if (c.owner_) insertBySerial(c.owner_->riders_);
  buildOwnObject(c);
}

void Physics::buildOwnObject(Collider& c) {
  ensureWorld();
  std::unique_ptr<ColliderState> state = takeSpareState();
  PhysicsObject& o = state->object;
  o.tracker = &contacts_;
  o.body = c.owner_;
  o.parts.assign(1, &c);
  o.layers = layerBit(c.builtLayer_);
  o.collidesWith = CollisionLayers::mask(c.builtLayer_);
  o.trigger = c.trigger_;
  state->shape = c.makeShape(c.builtScale_);
  state->shape->setUserIndex(c.builtLayer_);
  o.reach = state->shape->getAngularMotionDisc();
  state->object3d = std::make_unique<btCollisionObject>();
  btCollisionObject& co = *state->object3d;
  o.attach(co);
  co.setCollisionShape(state->shape.get());
  co.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                       (c.trigger_ ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  co.setWorldTransform(colliderTransform(c, c.center_));
  // Static things sleep: Bullet then skips them until something awake comes near.
  co.setActivationState(ISLAND_SLEEPING);
  bullet_->world.addCollisionObject(&co, static_cast<int>(o.layers), static_cast<int>(o.collidesWith));
  c.own_ = std::move(state);
  // A new trigger must see what already lies inside it, even asleep.
  if (c.trigger_) wakeTrigger(c);
}

void Physics::destroyOwnObject(Collider& c) {
  if (!c.own_) return;
  if (c.own_->woken) std::erase(wokenTriggers_, &c);
  if (bullet_) bullet_->world.removeCollisionObject(c.own_->object3d.get());
  // Its Bullet parts go (to Bullet's free lists); the rest serves the next one.
  c.own_->object3d.reset();
  c.own_->shape.reset();
  spareStates_.push_back(std::move(c.own_));
}

std::unique_ptr<ColliderState> Physics::takeSpareState() {
  if (spareStates_.empty()) return std::make_unique<ColliderState>();
  std::unique_ptr<ColliderState> state = std::move(spareStates_.back());
  spareStates_.pop_back();
  std::vector<Collider*> parts = std::move(state->object.parts);  // keeps its room
  parts.clear();
  *state = ColliderState{};
  state->object.parts = std::move(parts);
  return state;
}

void Physics::rebuildBody(RigidBody& b) {
  ensureWorld();
  btDiscreteDynamicsWorld& world = bullet_->world;
  if (!b.state_) {
    b.state_ = std::make_unique<BodyState>();
    b.state_->object.tracker = &contacts_;
    b.state_->object.body = &b;
    // Every collider below may join it as a part or a rider (a trigger first
    // switched on in play, say): room for all of them now.
    collidersBelow_.clear();
    b.node().getAllInChildren<Collider>(collidersBelow_, true);
    b.parts_.reserve(collidersBelow_.size());
    b.riders_.reserve(collidersBelow_.size());
  }
  BodyState& s = *b.state_;
  if (s.rigidBody) world.removeRigidBody(s.rigidBody.get());
  dropParkedParts(b);

  BuiltShape built = buildShape(b, s.object);
  if (!s.rigidBody) {
    const btRigidBody::btRigidBodyConstructionInfo info(b.mass_, nullptr, built.shape.get(),
                                                        built.unitInertia * b.mass_);
    s.rigidBody = std::make_unique<btRigidBody>(info);
    s.object.attach(*s.rigidBody);
    s.rigidBody->setLinearVelocity(toBt(b.velocity_));
    s.rigidBody->setAngularVelocity(toBt(b.angularVelocity_));
  } else {
    s.rigidBody->setCollisionShape(built.shape.get());
  }
  s.shape = std::move(built.shape);  // the old shape goes only now that Bullet let go of it
  s.object.reach = s.shape->getAngularMotionDisc();
  // The old children go after the compound that held them; each list keeps its room.
  s.childShapes.clear();
  std::move(built.children.begin(), built.children.end(), std::back_inserter(s.childShapes));
  built.children.clear();
  spareChildren_.swap(built.children);
  s.centerOfMass = built.centerOfMass;
  s.centerOfMassInverse = built.centerOfMass.inverse();
  s.offsetCenter = built.offsetCenter;
  s.unitInertia = built.unitInertia;

  btRigidBody& rb = *s.rigidBody;
  s.object.dynamic = !b.kinematic_;
  configureBody(rb);
  setSweep(b, built.smallestHalfExtent);
  applySettings(b);  // before adding: Bullet files the body by its mass
  world.addRigidBody(&rb, static_cast<int>(s.object.layers), static_cast<int>(s.object.collidesWith));
  placeInWorld(b);
}

void Physics::placeInWorld(RigidBody& b) {
  BodyState& s = *b.state_;
  btRigidBody& rb = *s.rigidBody;
  const Node& n = b.node();
  const btTransform pose = toBt(n.position(), n.rotation()) * s.centerOfMass;
  rb.setWorldTransform(pose);
  rb.setInterpolationWorldTransform(pose);
  if (b.pendingForce_ != Vec3{0}) rb.applyCentralForce(toBt(b.pendingForce_));
  b.pendingForce_ = Vec3{0};
  if (b.asleep_) rb.setActivationState(ISLAND_SLEEPING);
  else rb.activate(true);
  b.asleep_ = false;
  bullet_->world.updateSingleAabb(&rb);
  s.syncedVersion = n.poseVersion();
  s.awake = rb.isActive();
  for (Collider* part : b.parts_) part->syncedVersion_ = part->node().poseVersion();
}

void Physics::dropParkedParts(RigidBody& b) {
  std::erase_if(b.parts_, [](Collider* part) {
    if (!part->parked_) return false;
    part->parked_ = false;
    part->owner_ = nullptr;
    return true;
  });
}

// ---------------------------------------------------------------- parking
// Only a body whose every part went with it: then nothing about its shape
// can have changed while it was away.
bool Physics::canPark(const RigidBody& b) const {
  if (!b.state_ || !bullet_ || !b.riders_.empty()) return false;
  return std::all_of(b.parts_.begin(), b.parts_.end(), [](const Collider* c) { return c->parked_; });
}

// Out of play but still in the world: no pairs, no layers, no simulation.
// Re-adding it later would allocate a broadphase proxy; switching it off does not.
void Physics::park(RigidBody& b) {
  BodyState& s = *b.state_;
  btRigidBody& rb = *s.rigidBody;
  b.velocity_ = toVec3(rb.getLinearVelocity());
  b.angularVelocity_ = toVec3(rb.getAngularVelocity());
  b.asleep_ = rb.getActivationState() == ISLAND_SLEEPING;
  bullet_->world.dropContacts(rb);
  s.object.layers = s.object.collidesWith = 0;
  rb.getBroadphaseHandle()->m_collisionFilterGroup = 0;
  rb.getBroadphaseHandle()->m_collisionFilterMask = 0;
  rb.setLinearVelocity(btVector3(0, 0, 0));
  rb.setAngularVelocity(btVector3(0, 0, 0));
  rb.clearForces();
  rb.forceActivationState(DISABLE_SIMULATION);
  bullet_->world.park(rb);
  s.awake = false;
  b.parked_ = std::move(b.state_);
  b.parkedIn_ = this;
  parked_.push_back(&b);
}

void Physics::unpark(RigidBody& b) {
  std::erase(parked_, &b);
  b.parkedIn_ = nullptr;
  b.state_ = std::move(b.parked_);
  BodyState& s = *b.state_;
  btRigidBody& rb = *s.rigidBody;
  for (const Collider* part : b.parts_) {
    s.object.layers |= layerBit(part->builtLayer_);
    s.object.collidesWith |= CollisionLayers::mask(part->builtLayer_);
  }
  rb.getBroadphaseHandle()->m_collisionFilterGroup = static_cast<int>(s.object.layers);
  rb.getBroadphaseHandle()->m_collisionFilterMask = static_cast<int>(s.object.collidesWith);
  rb.forceActivationState(ACTIVE_TAG);
  bullet_->world.unpark(rb);
  rb.setDeactivationTime(0);
  rb.setLinearVelocity(toBt(b.velocity_));
  rb.setAngularVelocity(toBt(b.angularVelocity_));
  placeInWorld(b);
  // The broadphase finds pairs only for proxies it moves: this one may be
  // back exactly where it left, so it is moved in any case.
  btBroadphaseProxy* proxy = rb.getBroadphaseHandle();
  const btVector3 lo = proxy->m_aabbMin, hi = proxy->m_aabbMax;
  bullet_->broadphase.setAabbForceUpdate(proxy, lo, hi, &bullet_->dispatcher);
  returning_.push_back(&b);
}

void Physics::discardParked(RigidBody& b) {
  std::erase(parked_, &b);
  std::erase(returning_, &b);
  std::erase(toPark_, &b);
  b.parkedIn_ = nullptr;
  if (bullet_ && b.parked_) bullet_->world.removeRigidBody(b.parked_->rigidBody.get());
  b.parked_.reset();
  for (Collider* part : b.parts_) {
    part->owner_ = nullptr;
    if (part->parked_) part->parked_ = false;
    else invalidate(*part);
  }
  b.parts_.clear();
}

void Physics::leaveKeptShape(Collider& c) {
  if (!c.parked_ || !c.owner_) return;
  std::erase(c.owner_->parts_, &c);
  c.owner_ = nullptr;
  c.parked_ = false;
}

void Physics::settleReturns() {
  for (RigidBody* b : returning_) {
    if (b->parkedIn_ == this) {
      // Parts enabled again while their body stays off stand on their own.
      std::erase_if(b->parts_, [this](Collider* part) {
        if (part->parked_) return false;
        part->owner_ = nullptr;
        invalidate(*part);
        return true;
      });
    } else if (b->physics_ == this &&
               std::any_of(b->parts_.begin(), b->parts_.end(), [](const Collider* c) { return c->parked_; })) {
      markDirty(*b);  // back without some of its parts
    }
  }
  returning_.clear();
}

Physics::BuiltShape Physics::buildShape(RigidBody& b, PhysicsObject& o) {
  BuiltShape built;
  built.children.swap(spareChildren_);  // empty, with room from earlier builds
  const Node& n = b.node();
  const Vec3 bodyPosition = n.position();
  const Quat toBody = glm::inverse(n.rotation());
  o.parts = b.parts_;
  o.layers = o.collidesWith = 0;
  bool aligned = true;  // every part sits exactly on the body's frame
  for (Collider* part : b.parts_) {
    const Node& pn = part->node();
    part->builtLayer_ = pn.layer();
    part->builtScale_ = pn.lossyScale();
    if (&pn == &n) {
      part->partPosition_ = part->center_ * part->builtScale_;
      part->partRotation_ = Quat{1, 0, 0, 0};
    } else {
      part->partPosition_ = toBody * (pn.transformPoint(part->center_) - bodyPosition);
      part->partRotation_ = glm::normalize(toBody * pn.rotation());
    }
    aligned = aligned && part->partPosition_ == Vec3{0} && part->partRotation_ == Quat{1, 0, 0, 0};
    auto shape = part->makeShape(part->builtScale_);
    shape->setUserIndex(part->builtLayer_);
    o.layers |= layerBit(part->builtLayer_);
    o.collidesWith |= CollisionLayers::mask(part->builtLayer_);
    built.children.push_back(std::move(shape));
  }

  if (built.children.empty()) {
    built.shape = std::make_unique<btEmptyShape>();
    return built;
  }
  if (built.children.size() == 1 && aligned) {
    built.shape = std::move(built.children.front());
    built.children.clear();
  } else {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(built.children.size()));
    for (std::size_t i = 0; i < built.children.size(); ++i) {
      const Collider& part = *b.parts_[i];
      compound->addChildShape(toBt(part.partPosition_, part.partRotation_), built.children[i].get());
    }
    if (!b.kinematic_) {
      // Put the body's frame at the centre of mass, on the principal axes,
      // with each part's share of the mass by the volume of its bounds.
      std::vector<btScalar>& masses = massesScratch_;
      masses.clear();
      for (const auto& child : built.children) masses.push_back(boundsVolume(*child));
      btScalar total = 0;
      for (const btScalar m : masses) total += m;
      btVector3 inertia;
      compound->calculatePrincipalAxisTransform(masses.data(), built.centerOfMass, inertia);
      const btTransform toPrincipal = built.centerOfMass.inverse();
      for (int i = 0; i < compound->getNumChildShapes(); ++i)
        compound->updateChildTransform(i, toPrincipal * compound->getChildTransform(i),
                                       i + 1 == compound->getNumChildShapes());
      built.offsetCenter = true;
      built.unitInertia = inertia / total;
    }
    built.shape = std::move(compound);
  }
  if (!built.offsetCenter) built.shape->calculateLocalInertia(1.0f, built.unitInertia);
  built.smallestHalfExtent = smallestHalfExtent(*built.shape);
  return built;
}

// Shots shrinking away, coins and letters popping in: only the size moves,
// so the shape follows in place and the body keeps its place in the world.
bool Physics::rescaleInPlace(Collider& c) {
  const Vec3 scale = c.node().lossyScale();
  if (scale == c.builtScale_ || findOwner(c) != c.owner_) return false;
  if (c.own_) {
    if (!c.rescaleShape(*c.own_->shape, scale)) return false;
    c.builtScale_ = scale;
    c.own_->object.hasRestPose = false;  // its contacts are worked out anew
    c.own_->object.reach = c.own_->shape->getAngularMotionDisc();
    contacts_.clearPointsOf(*c.own_->object3d);
    placeOwnObject(c);
    return true;
  }
  RigidBody* b = c.owner_;
  // Only a body whose shape is this one collider, centred on the body's node.
  if (!b || !b->state_ || b->parts_.size() != 1 || &b->node() != &c.node() || c.center_ != Vec3{0}) return false;
  BodyState& s = *b->state_;
  if (s.offsetCenter || !c.rescaleShape(*s.shape, scale)) return false;
  c.builtScale_ = scale;
  s.object.hasRestPose = false;
  s.object.reach = s.shape->getAngularMotionDisc();
  s.shape->calculateLocalInertia(1.0f, s.unitInertia);
  btRigidBody& rb = *s.rigidBody;
  setSweep(*b, smallestHalfExtent(*s.shape));
  applySettings(*b);
  contacts_.clearPointsOf(rb);
  bullet_->world.updateSingleAabb(&rb);
  rb.activate(true);  // grown or shrunk where it rests: it must meet what it now touches
  return true;
}

// A swept body is swept once a step takes it further than half its smallest
// extent, with a ball a little smaller than that (Bullet's own proportions).
void Physics::setSweep(RigidBody& b, float smallestHalfExtent) {
  PhysicsObject& o = b.state_->object;
  const bool swept = b.continuous_ && !b.kinematic_ && smallestHalfExtent > 0;
  o.sweepAfter = swept ? smallestHalfExtent : 0;
  o.sweepRadius = swept ? 0.8f * smallestHalfExtent : 0;
  o.sweptFraction = 1;
  // Bullet's own sweep stays off; the radius tells the broadphase this is a fast shot.
  b.state_->rigidBody->setCcdSweptSphereRadius(o.sweepRadius);
}

void Physics::destroyBody(RigidBody& b) {
  if (!b.state_) return;
  btRigidBody& rb = *b.state_->rigidBody;
  // Kept on the component, so a body that comes back carries on as it was.
  b.velocity_ = toVec3(rb.getLinearVelocity());
  b.angularVelocity_ = toVec3(rb.getAngularVelocity());
  b.asleep_ = rb.getActivationState() == ISLAND_SLEEPING;
  if (bullet_) bullet_->world.removeRigidBody(&rb);
  b.state_.reset();
}

void Physics::applySettings(RigidBody& b) {
  BodyState& s = *b.state_;
  btRigidBody& rb = *s.rigidBody;
  constexpr int kKinds = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT;
  if (b.kinematic_) {
    rb.setMassProps(0, btVector3(0, 0, 0));
    rb.setCollisionFlags((rb.getCollisionFlags() & ~kKinds) | btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    rb.setMassProps(b.mass_, s.unitInertia * b.mass_);
    rb.setCollisionFlags(rb.getCollisionFlags() & ~kKinds);
  }
  rb.updateInertiaTensor();
  rb.setAngularFactor(toBt(b.angularFactor_));
  if (b.useGravity_) {
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0, PhysicsSystem::kGravity, 0));
  } else {
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0, 0, 0));
  }
  setDragFactors(b);
}

void Physics::setDragFactors(RigidBody& b) const {
  PhysicsObject& o = b.state_->object;
  o.linearKeep = 1.0f / (1.0f + b.drag_ * stepSeconds_);
  o.angularKeep = 1.0f / (1.0f + b.angularDrag_ * stepSeconds_);
}

}  // namespace eg::detail
