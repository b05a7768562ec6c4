// Our Bullet world: the filter that keeps apart what must not touch, the
// drag applied after the solver, the global callbacks, the engine's settings.
#include "engine/physics/bullet_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>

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
  const auto* a = PhysicsObject::of(m->getBody0());
  const auto* b = PhysicsObject::of(m->getBody1());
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

void configureBody(btRigidBody& body, float smallestHalfExtent) {
  body.setSleepingThresholds(kLinearSleepSpeed, kAngularSleepSpeed);
  // A threshold of 0 turns continuous collision off (shapeless or kinematic bodies).
  body.setCcdMotionThreshold(std::max(smallestHalfExtent, 0.0f));
  body.setCcdSweptSphereRadius(0.8f * std::max(smallestHalfExtent, 0.0f));
}

void configureWorld(btDiscreteDynamicsWorld& world) {
  world.setGravity(btVector3(0, -9.81f, 0));
  world.setForceUpdateAllAabbs(false);
}

bool canTouch(const PhysicsObject& a, const PhysicsObject& b) {
  if ((a.layers & b.collidesWith) == 0) return false;  // the table is symmetric
  if (a.body && a.body == b.body) return false;
  if (!a.body && !b.body) return false;
  return a.trigger || b.trigger || a.dynamic || b.dynamic;
}

bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const auto* a = PhysicsObject::of(static_cast<const btCollisionObject*>(p0->m_clientObject));
  const auto* b = PhysicsObject::of(static_cast<const btCollisionObject*>(p1->m_clientObject));
  if (a && b) return canTouch(*a, *b);
  return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
         (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
}

void DragWorld::integrateTransforms(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (!body->isActive() || body->isKinematicObject()) continue;
    const PhysicsObject* o = PhysicsObject::of(body);
    if (!o) continue;
    if (o->linearKeep != 1.0f) body->setLinearVelocity(body->getLinearVelocity() * o->linearKeep);
    if (o->angularKeep != 1.0f) body->setAngularVelocity(body->getAngularVelocity() * o->angularKeep);
  }
  btDiscreteDynamicsWorld::integrateTransforms(timeStep);
}

void DragWorld::predictUnconstraintMotion(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject()) continue;
    if (body->getLinearDamping() != 0 || body->getAngularDamping() != 0) body->applyDamping(timeStep);
    body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
  }
}

void DragWorld::removeRigidBody(btRigidBody* body) {
  dropPredictiveContacts(body);
  btDiscreteDynamicsWorld::removeRigidBody(body);
}

void DragWorld::removeCollisionObject(btCollisionObject* object) {
  dropPredictiveContacts(object);
  btDiscreteDynamicsWorld::removeCollisionObject(object);
}

void DragWorld::dropContacts(btCollisionObject& object) {
  dropPredictiveContacts(&object);
  getBroadphase()->getOverlappingPairCache()->removeOverlappingPairsContainingProxy(object.getBroadphaseHandle(),
                                                                                   getDispatcher());
}

void DragWorld::clearContactPoints(const btCollisionObject& object) {
  btDispatcher& dispatcher = *getDispatcher();
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (m->getBody0() == &object || m->getBody1() == &object) m->clearManifold();
  }
}

void DragWorld::dropPredictiveContacts(const btCollisionObject* object) {
  for (int i = m_predictiveManifolds.size() - 1; i >= 0; --i) {
    btPersistentManifold* m = m_predictiveManifolds[i];
    if (m->getBody0() != object && m->getBody1() != object) continue;
    m_dispatcher1->releaseManifold(m);  // tells the tracker while both objects still exist
    m_predictiveManifolds.swap(i, m_predictiveManifolds.size() - 1);
    m_predictiveManifolds.pop_back();
  }
}

BulletWorld::BulletWorld() {
  installCallbacks();
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  configureWorld(world);
}

}  // namespace eg::detail
