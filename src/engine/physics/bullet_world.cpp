// Our Bullet world: the filter that keeps apart what must not touch, the
// drag applied after the solver, the global callbacks, the engine's settings.
#include "engine/physics/bullet_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/core/portable_trig.h"
#include "engine/physics/bullet_memory.h"
#include "engine/physics/collision_layers.h"
#include "engine/physics/contact_tracker.h"

namespace eg::detail {

namespace {
// Before main(), so no block Bullet ever frees came from another allocator.
const bool bulletMemoryInstalled = (installBulletMemory(), true);

// Inside a compound every child has its own layer (kept in the shape's user
// index); Bullet asks before it tests a child against another shape.
bool childLayersTouch(const btCollisionShape* a, const btCollisionShape* b) {
  const int la = a->getUserIndex(), lb = b->getUserIndex();
  return la < 0 || lb < 0 || CollisionLayers::collides(la, lb);
}

// Bullet calls these when a manifold gets its first point and when it loses
// its last; the tracker turns them into begin events after the step.
void manifoldStarted(btPersistentManifold* const& m) {
  auto* a = PhysicsObject::of(m->getBody0());
  auto* b = PhysicsObject::of(m->getBody1());
  if (a && b && a->tracker && a->tracker == b->tracker) a->tracker->started(*m, *a, *b);
}

void manifoldEnded(btPersistentManifold* const& m) {
  const auto* a = PhysicsObject::of(m->getBody0());
  if (a && a->tracker) a->tracker->ended(*m);
}

void installCallbacks() {
  gCompoundChildShapePairCallback = childLayersTouch;
  gCompoundCompoundChildShapePairCallback = childLayersTouch;
  gContactStartedCallback = manifoldStarted;
  gContactEndedCallback = manifoldEnded;
}
}  // namespace

void configureBody(btRigidBody& body) {
  body.setSleepingThresholds(kLinearSleepSpeed, kAngularSleepSpeed);
  body.setCcdMotionThreshold(0);
}

void configureWorld(btDiscreteDynamicsWorld& world) {
  world.setGravity(btVector3(0, -9.81f, 0));
  world.setForceUpdateAllAabbs(false);
  world.getSolverInfo().m_numIterations = kSolverIterations;
  gDeactivationTime = kTimeToSleep;
}

bool canTouch(const PhysicsObject& a, const PhysicsObject& b) {
  if ((a.layers & b.collidesWith) == 0) return false;  // the table is symmetric
  if (a.body && a.body == b.body) return false;
  if (!a.body && !b.body) return false;
  return a.trigger || b.trigger || a.dynamic || b.dynamic;
}

bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  // Our objects' proxies carry their layers and the layers they collide
  // with (as Bullet's group and mask, kept in step with the objects' own):
  // pairs on layers that never meet part here, without a look at the objects.
  if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0) return false;
  const auto* a = PhysicsObject::of(static_cast<const btCollisionObject*>(p0->m_clientObject));
  const auto* b = PhysicsObject::of(static_cast<const btCollisionObject*>(p1->m_clientObject));
  if (a && b) return canTouch(*a, *b);
  return (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
}

namespace {
// A moving body that is not parked: the ones islands are made of.
bool joinsIslands(const btCollisionObject& o) {
  return !o.isStaticOrKinematicObject() && o.getActivationState() != DISABLE_SIMULATION;
}
}  // namespace

IslandManager::IslandManager() {
  constexpr int kBodies = 1024;  // as the solver's lists: a crowded level's moving bodies
  members_.reserve(kBodies);
  touchesAwake_.reserve(kBodies);
  root_.reserve(kBodies);
  kept_.reserve(kBodies);
  sorted_.reserve(kBodies);
  ranges_.reserve(kBodies);
  islandStart_.reserve(kBodies + 1);
  manifolds_.reserve(kBodies);
  batchBodies_.reserve(kBodies);
  batchManifolds_.reserve(kBodies);
}

void IslandManager::updateActivationState(btCollisionWorld* world, btDispatcher*) {
  btCollisionObjectArray& objects = world->getCollisionObjectArray();
  members_.clear();
  for (int i = 0; i < objects.size(); ++i) {
    btCollisionObject& o = *objects[i];
    const bool joins = joinsIslands(o);
    o.setIslandTag(joins ? static_cast<int>(members_.size()) : -1);
    o.setCompanionId(joins ? -1 : -2);  // what storing the islands leaves on the others
    o.setHitFraction(1);
    if (joins) members_.push_back(i);
  }
  const int count = static_cast<int>(members_.size());
  initUnionFind(count);
  touchesAwake_.assign(count, 0);
  // Bodies the broadphase paired share an island, as in Bullet (a fast
  // shot only once its step's own bounds meet the other's). Something
  // awake that does not merge (a static or kinematic object, a trigger)
  // still reaches the island it touches: the contact is solved, or wakes it.
  btOverlappingPairCache& pairs = *world->getPairCache();
  const btBroadphasePair* pair = pairs.getOverlappingPairArrayPtr();
  const int pairCount = pairs.getNumOverlappingPairs();
  for (int i = 0; i < pairCount; ++i) {
    const auto* a = static_cast<const btCollisionObject*>(pair[i].m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair[i].m_pProxy1->m_clientObject);
    if (!a || !b) continue;
    const int ta = a->getIslandTag(), tb = b->getIslandTag();
    if (ta >= 0 && tb >= 0 && a->mergesSimulationIslands() && b->mergesSimulationIslands()) {
      if (DbvtBroadphase::stepBoundsOverlap(pair[i])) getUnionFind().unite(ta, tb);
      continue;
    }
    if (ta >= 0 && b->getActivationState() != ISLAND_SLEEPING) touchesAwake_[ta] = 1;
    if (tb >= 0 && a->getActivationState() != ISLAND_SLEEPING) touchesAwake_[tb] = 1;
  }
}

void IslandManager::storeIslandActivationState(btCollisionWorld* world) {
  btCollisionObjectArray& objects = world->getCollisionObjectArray();
  btUnionFind& islands = getUnionFind();
  const int count = islands.getNumElements();
  // An island takes part if any of it is awake or touches something awake;
  // its root says so for all of it.
  root_.resize(count);
  kept_.assign(count, -1);
  for (int e = 0; e < count; ++e) {
    root_[e] = islands.find(e);
    if (objects[members_[e]]->getActivationState() != ISLAND_SLEEPING || touchesAwake_[e]) kept_[root_[e]] = 0;
  }
  // The elements that stay are renumbered in order, so islands keep their
  // order, and each points straight at its root.
  int kept = 0;
  for (int e = 0; e < count; ++e)
    if (kept_[root_[e]] >= 0) kept_[e] = kept++;
  islands.reset(kept);
  for (int e = 0; e < count; ++e) {
    btCollisionObject& o = *objects[members_[e]];
    const int at = kept_[e];
    if (at < 0) {
      o.setIslandTag(-1);
      o.setCompanionId(-2);
      continue;
    }
    btElement& element = islands.getElement(at);
    element.m_id = kept_[root_[e]];
    element.m_sz = members_[e];  // where the island walk finds the object
    o.setIslandTag(element.m_id);
  }
}

DragWorld::DragWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                     btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
  // The base made and owns Bullet's manager; ours takes its place, owned the same way.
  m_islandManager->~btSimulationIslandManager();
  btAlignedFree(m_islandManager);
  m_islandManager = new (btAlignedAlloc(sizeof(IslandManager), 16)) IslandManager;
  touching_.reserve(64);  // more than any one object of ours touches
  kinematic_.reserve(64);
}

void integratePose(const btTransform& from, const btQuaternion& fromTurn, const btVector3& v, const btVector3& w,
                   btScalar dt, btTransform& to) {
  to.setOrigin(from.getOrigin() + v * dt);
  btScalar angle = 0;
  if (const btScalar angle2 = w.length2(); angle2 > SIMD_EPSILON) angle = btSqrt(angle2);
  if (angle * dt > ANGULAR_MOTION_THRESHOLD) angle = ANGULAR_MOTION_THRESHOLD / dt;
  // sin(angle * dt / 2) / angle, by its series near 0
  const btVector3 axis = angle < btScalar(0.001)
                             ? w * (btScalar(0.5) * dt - (dt * dt * dt) * (btScalar(0.020833333333)) * angle * angle)
                             : w * (btSin(btScalar(0.5) * angle * dt) / angle);
  const btQuaternion turn(axis.x(), axis.y(), axis.z(), btCos(angle * dt * btScalar(0.5)));
  btQuaternion turned = turn * fromTurn;
  turned.safeNormalize();
  if (turned.length2() > SIMD_EPSILON) to.setRotation(turned);
  else to.setBasis(from.getBasis());
}

namespace {
template <class T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Whether the pose predicted for `body` this step is the one it ends the
// step at: a full step, from the same pose with the same velocities.
bool predictionHolds(const btRigidBody& body, const PhysicsObject& o) {
  return o.sweptFraction == 1 && sameBits(body.getLinearVelocity(), o.predictedLinear) &&
         sameBits(body.getAngularVelocity(), o.predictedAngular) && sameBits(body.getWorldTransform(), o.predictedFrom);
}
}  // namespace

// Bullet's integration without its own continuous collision (no body of
// ours asks Bullet for it): each body moves by its velocity, a swept one
// only as far as its first hit.
void DragWorld::integrateTransforms(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
    btScalar fraction = 1;
    PhysicsObject* o = PhysicsObject::of(body);
    if (o) {
      if (o->linearKeep != 1.0f) body->setLinearVelocity(body->getLinearVelocity() * o->linearKeep);
      if (o->angularKeep != 1.0f) body->setAngularVelocity(body->getAngularVelocity() * o->angularKeep);
      fraction = o->sweptFraction;
    }
    body->setHitFraction(1);
    btTransform predicted;
    if (!o || o->predictedStep != steps_) {
      body->predictIntegratedTransform(timeStep * fraction, predicted);
    } else if (predictionHolds(*body, *o)) {
      predicted = body->getInterpolationWorldTransform();
    } else {
      // The solver may have pushed it out of a penetration: then its turn is new.
      const btTransform& from = body->getWorldTransform();
      btQuaternion turn = o->predictedTurn;
      if (!sameBits(from.getBasis(), o->predictedFrom.getBasis())) from.getBasis().getRotation(turn);
      integratePose(from, turn, body->getLinearVelocity(), body->getAngularVelocity(), timeStep * fraction, predicted);
    }
    body->proceedToTransform(predicted);
  }
}

namespace {
// Bullet's rule for continuous collision: only a surface met head on counts,
// not one the ball is leaving or merely grazing.
struct HeadOnHit final : btCollisionWorld::ClosestConvexResultCallback {
  HeadOnHit(const btVector3& from, const btVector3& to, btScalar penetration)
      : ClosestConvexResultCallback(from, to), allowedPenetration(penetration) {}
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    if (r.m_hitNormalLocal.dot(m_convexToWorld - m_convexFromWorld) >= -allowedPenetration) return 1;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  btScalar allowedPenetration;
};

// Whether a ball of `radius` moving from `from` to `to` can come near the
// box [lo, hi] at all (slab test on the box grown by the radius). Bullet's
// cast reports a hit only where the ball overlaps the shape, which lies in
// its bounds, so a miss here is a miss there: most pairs a fast ball's long
// bounds make are nowhere near its line.
bool pathMeetsBox(const btVector3& from, const btVector3& to, btScalar radius, btVector3 lo, btVector3 hi) {
  lo -= btVector3(radius, radius, radius);
  hi += btVector3(radius, radius, radius);
  const btVector3 move = to - from;
  btScalar enter = 0, leave = 1;
  for (int axis = 0; axis < 3; ++axis) {
    const btScalar start = from[axis], d = move[axis];
    if (d == 0) {
      if (start < lo[axis] || start > hi[axis]) return false;
      continue;
    }
    btScalar t0 = (lo[axis] - start) / d, t1 = (hi[axis] - start) / d;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

// A body of ours with continuous collision, or null.
PhysicsObject* swept(const btCollisionObject* o) {
  PhysicsObject* p = PhysicsObject::of(o);
  return p && p->sweepRadius > 0 && !o->isStaticOrKinematicObject() ? p : nullptr;
}

// Cuts swept `mover`'s coming step short where its ball would first meet `other`.
void sweep(PhysicsObject& o, const btCollisionObject& mover, const btCollisionObject& other,
           const btDispatcherInfo& info) {
  if (!mover.isActive() || !other.hasContactResponse()) return;
  const btTransform& from = mover.getWorldTransform();
  btTransform to = mover.getInterpolationWorldTransform();  // this step's predicted pose
  if ((to.getOrigin() - from.getOrigin()).length2() <= o.sweepAfter * o.sweepAfter) return;
  to.setBasis(from.getBasis());
  btVector3 lo, hi;
  other.getCollisionShape()->getAabb(other.getWorldTransform(), lo, hi);
  if (!pathMeetsBox(from.getOrigin(), to.getOrigin(), o.sweepRadius, lo, hi)) return;
  const btSphereShape ball(o.sweepRadius);
  HeadOnHit hit(from.getOrigin(), to.getOrigin(), info.m_allowedCcdPenetration);
  btCollisionWorld::objectQuerySingle(&ball, from, to, const_cast<btCollisionObject*>(&other),
                                      other.getCollisionShape(), other.getWorldTransform(), hit,
                                      info.m_allowedCcdPenetration);
  if (hit.hasHit()) o.sweptFraction = std::min(o.sweptFraction, static_cast<float>(hit.m_closestHitFraction));
}

// The collision pass in which `object` last left its rest pose (taking a
// new one), looked at once a pass; objects not ours always count as moved.
int movedPass(const btCollisionObject& object, int pass) {
  PhysicsObject* o = PhysicsObject::of(&object);
  if (!o) return pass;
  if (o->checkedPass == pass) return o->movedPass;
  o->checkedPass = pass;
  const btTransform& now = object.getWorldTransform();
  const btScalar reach = o->reach;
  const btMatrix3x3 turn = now.getBasis() - o->restPose.getBasis();
  const btScalar turned2 = turn[0].length2() + turn[1].length2() + turn[2].length2();
  constexpr btScalar drift2 = DragWorld::kRestDrift * DragWorld::kRestDrift;
  // A turn by a small angle a moves the basis by about a * sqrt(2), a point at `reach` by a * reach.
  const bool still = o->hasRestPose && (now.getOrigin() - o->restPose.getOrigin()).length2() < drift2 &&
                     turned2 * reach * reach < 2 * drift2;
  if (!still) {
    o->restPose = now;
    o->hasRestPose = true;
    o->movedPass = pass;
  }
  return o->movedPass;
}

// A pair worked out since both its objects last moved keeps its contact
// points; they follow the objects' present poses, and those that parted drop.
// The pass a pair was worked out in lives in the pair's spare field, which
// Bullet's hashed pair cache leaves to its users (0 in a new pair).
bool keepContactsAtRest(btBroadphasePair& pair, const btCollisionObject& a, const btCollisionObject& b, int pass) {
  const int workedOut = pair.m_internalTmpValue;
  if (!pair.m_algorithm || workedOut <= 0 || movedPass(a, pass) > workedOut || movedPass(b, pass) > workedOut)
    return false;
  static thread_local btManifoldArray manifolds;  // keeps its room: no allocation a pair
  manifolds.resize(0);
  pair.m_algorithm->getAllContactManifolds(manifolds);
  for (int i = 0; i < manifolds.size(); ++i)
    manifolds[i]->refreshContactPoints(manifolds[i]->getBody0()->getWorldTransform(),
                                       manifolds[i]->getBody1()->getWorldTransform());
  return true;
}
}  // namespace

void DragWorld::performDiscreteCollisionDetection() {
  getDispatchInfo().m_stepCount = ++passes_;
  btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
}

void DragWorld::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  // A pair asleep on both sides changes nothing and has nothing to sweep.
  if (!dispatcher.needsCollision(a, b)) return;
  // A fast shot's pair with what lies further along its path waits.
  if (!pair.m_algorithm && !DbvtBroadphase::stepBoundsOverlap(pair)) return;
  if (!keepContactsAtRest(pair, *a, *b, info.m_stepCount)) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    pair.m_internalTmpValue = info.m_stepCount;
  }
  if (PhysicsObject* o = swept(a)) sweep(*o, *a, *b, info);
  if (PhysicsObject* o = swept(b)) sweep(*o, *b, *a, info);
}

void PairDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                               btDispatcher* dispatcher) {
  // Bullet's walk visits them sorted: ours keeps to the array's order.
  if (info.m_deterministicOverlappingPairs)
    return btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
  // Re-read each pass, as Bullet does: the array is the cache's own.
  btBroadphasePairArray& array = pairs->getOverlappingPairArray();
  for (int i = 0; i < array.size(); ++i) {
    btBroadphasePair& pair = array[i];
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (a->isActive() || b->isActive()) DragWorld::nearCallback(pair, *this, info);
  }
}

void DragWorld::predictUnconstraintMotion(btScalar timeStep) {
  ++steps_;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    // Sleeping and parked bodies do not move: nothing to predict.
    if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
    if (body->getLinearDamping() != 0 || body->getAngularDamping() != 0) body->applyDamping(timeStep);
    PhysicsObject* o = PhysicsObject::of(body);
    if (!o) {
      body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
      continue;
    }
    o->sweptFraction = 1;
    o->predictedStep = steps_;
    o->predictedFrom = body->getWorldTransform();
    o->predictedFrom.getBasis().getRotation(o->predictedTurn);
    o->predictedLinear = body->getLinearVelocity();
    o->predictedAngular = body->getAngularVelocity();
    integratePose(o->predictedFrom, o->predictedTurn, o->predictedLinear, o->predictedAngular, timeStep,
                  body->getInterpolationWorldTransform());
  }
}

void DragWorld::createPredictiveContacts(btScalar) {}

bool stillByRecentMotion(const btRigidBody& body, const PhysicsObject& o) {
  if (o.movedByCode) return false;
  const btVector3& v = body.getLinearVelocity();
  const btVector3& w = body.getAngularVelocity();
  const btScalar lin2 = body.getLinearSleepingThreshold() * body.getLinearSleepingThreshold();
  const btScalar ang2 = body.getAngularSleepingThreshold() * body.getAngularSleepingThreshold();
  constexpr btScalar jolt2 = kStillJolt * kStillJolt;
  return o.recentLinear.length2() < lin2 && o.recentAngular.length2() < ang2 && v.length2() < jolt2 * lin2 &&
         w.length2() < jolt2 * ang2;
}

namespace {
// Bullet's updateDeactivation, with stillness judged on recent motion.
void updateStillTime(btRigidBody& body, btScalar timeStep) {
  const int state = body.getActivationState();
  if (state == ISLAND_SLEEPING || state == DISABLE_DEACTIVATION) return;
  PhysicsObject* o = PhysicsObject::of(&body);
  if (!o) return body.updateDeactivation(timeStep);
  o->movedByCode = false;
  const btVector3& v = body.getLinearVelocity();
  const btVector3& w = body.getAngularVelocity();
  const btScalar blend = std::min<btScalar>(1, timeStep / kStillWindow);
  o->recentLinear += (v - o->recentLinear) * blend;
  o->recentAngular += (w - o->recentAngular) * blend;
  if (stillByRecentMotion(body, *o)) {
    body.setDeactivationTime(body.getDeactivationTime() + timeStep);
  } else {
    body.setDeactivationTime(0);
    body.setActivationState(0);  // as Bullet's: ACTIVE_TAG below
  }
}
}  // namespace

void DragWorld::updateActivationState(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody& body = *m_nonStaticRigidBodies[i];
    if (body.getActivationState() == DISABLE_SIMULATION) continue;
    updateStillTime(body, timeStep);
    if (!body.wantsSleeping()) {
      if (body.getActivationState() != DISABLE_DEACTIVATION) body.setActivationState(ACTIVE_TAG);
    } else if (body.isStaticOrKinematicObject()) {
      body.setActivationState(ISLAND_SLEEPING);
    } else {
      if (body.getActivationState() == ACTIVE_TAG) body.setActivationState(WANTS_DEACTIVATION);
      if (body.getActivationState() == ISLAND_SLEEPING) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
      }
    }
  }
}

void DragWorld::saveKinematicState(btScalar timeStep) {
  for (btRigidBody* body : kinematic_)
    if (body->isKinematicObject() && body->getActivationState() != ISLAND_SLEEPING) body->saveKinematicState(timeStep);
}

void DragWorld::addRigidBody(btRigidBody* body) {
  btDiscreteDynamicsWorld::addRigidBody(body);
  noteKinematic(*body);
}

void DragWorld::addRigidBody(btRigidBody* body, int group, int mask) {
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
  noteKinematic(*body);
}

// As Bullet files the moving bodies: a shape, and not static.
void DragWorld::noteKinematic(btRigidBody& body) {
  if (body.isKinematicObject() && body.getCollisionShape() && !body.isStaticObject() &&
      std::find(kinematic_.begin(), kinematic_.end(), &body) == kinematic_.end())
    kinematic_.push_back(&body);
}

void DragWorld::synchronizeMotionStates() {}

void DragWorld::park(btRigidBody& body) {
  m_nonStaticRigidBodies.remove(&body);
  std::erase(kinematic_, &body);
}

void DragWorld::unpark(btRigidBody& body) {
  if (m_nonStaticRigidBodies.findLinearSearch(&body) == m_nonStaticRigidBodies.size())
    m_nonStaticRigidBodies.push_back(&body);
  noteKinematic(body);
}

void DragWorld::removeRigidBody(btRigidBody* body) {
  std::erase(kinematic_, body);
  wakeTouching(*body);
  btDiscreteDynamicsWorld::removeRigidBody(body);
}

void DragWorld::removeCollisionObject(btCollisionObject* object) {
  wakeTouching(*object);
  btDiscreteDynamicsWorld::removeCollisionObject(object);
}

void DragWorld::dropContacts(btCollisionObject& object) {
  wakeTouching(object);
  getBroadphase()->getOverlappingPairCache()->removeOverlappingPairsContainingProxy(object.getBroadphaseHandle(),
                                                                                    getDispatcher());
}

void DragWorld::wakeTouching(const btCollisionObject& object) {
  const auto wakeOther = [&object](const btPersistentManifold& m) {
    const btCollisionObject* other = m.getBody0() == &object   ? m.getBody1()
                                     : m.getBody1() == &object ? m.getBody0()
                                                               : nullptr;
    if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate();
  };
  // The tracker lists each object's manifolds with points; the dispatcher's
  // list also holds every pair apart.
  if (const PhysicsObject* o = PhysicsObject::of(&object); o && o->tracker) {
    o->tracker->manifoldsTouching(*o, touching_);
    for (const btPersistentManifold* m : touching_) wakeOther(*m);
    return;
  }
  btDispatcher& dispatcher = *getDispatcher();
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
    if (m.getNumContacts() > 0) wakeOther(m);
  }
}

btDefaultCollisionConstructionInfo BulletWorld::poolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = kPoolSize;
  info.m_defaultMaxCollisionAlgorithmPoolSize = kPoolSize;
  return info;
}

BulletWorld::BulletWorld() {
  usePortableTrig();  // Bullet's sines and cosines are ours: the same in every build
  installCallbacks();
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  dispatcher.setNearCallback(DragWorld::nearCallback);  // for Bullet's sorted walk
  configureWorld(world);
}

}  // namespace eg::detail
