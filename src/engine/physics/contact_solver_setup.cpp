// The solver's rows from contact manifolds: Bullet's convertContact,
// setupContactConstraint and setupFrictionConstraint written out as one
// for the case our worlds make (one friction direction worked out from the
// sliding velocity, no rolling or anisotropic friction, no per-point
// stiffness or friction anchors), with the same float operations in the
// same order. Any other manifold takes Bullet's own path.
#include "engine/physics/contact_solver.h"

namespace eg::detail {

namespace {
constexpr int kOwnSetupModes =
    SOLVER_USE_2_FRICTION_DIRECTIONS | SOLVER_ENABLE_FRICTION_DIRECTION_CACHING |
    SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION;

bool plainFriction(const btCollisionObject& o) {
  return !o.hasAnisotropicFriction(btCollisionObject::CF_ANISOTROPIC_FRICTION |
                                   btCollisionObject::CF_ANISOTROPIC_ROLLING_FRICTION);
}

const btVector3 kZero(0, 0, 0);
}  // namespace

bool ContactSolver::ownSetup(const btPersistentManifold& m, const btContactSolverInfo& info) const {
  if (info.m_solverMode & kOwnSetupModes) return false;
  if (!plainFriction(*m.getBody0()) || !plainFriction(*m.getBody1())) return false;
  for (int j = 0; j < m.getNumContacts(); ++j) {
    const btManifoldPoint& cp = m.getContactPoint(j);
    if (cp.m_contactPointFlags != 0 || cp.m_combinedRollingFriction > 0.f) return false;
  }
  return true;
}

void ContactSolver::convertContacts(btPersistentManifold** manifolds, int count, const btContactSolverInfo& info) {
  for (int i = 0; i < count; ++i) {
    if (ownSetup(*manifolds[i], info))
      convertManifold(*manifolds[i], info);
    else
      convertContact(manifolds[i], info);
  }
}

// One side of a contact point as its rows see it.
struct ContactSolver::PointSide {
  const btSolverBody* solverBody;
  const btRigidBody* body;  // null: the static stand-in
  btVector3 relPos;         // the point from the body's origin
};

void ContactSolver::convertManifold(btPersistentManifold& m, const btContactSolverInfo& info) {
  btCollisionObject* objectA = const_cast<btCollisionObject*>(m.getBody0());
  btCollisionObject* objectB = const_cast<btCollisionObject*>(m.getBody1());
  const int idA = getOrInitSolverBody(*objectA, info.m_timeStep);
  const int idB = getOrInitSolverBody(*objectB, info.m_timeStep);
  btSolverBody& bodyA = m_tmpSolverBodyPool[idA];
  btSolverBody& bodyB = m_tmpSolverBodyPool[idB];
  // Two static things: nothing to solve.
  if (bodyA.m_invMass.fuzzyZero() && bodyB.m_invMass.fuzzyZero()) return;
  for (int j = 0; j < m.getNumContacts(); ++j) {
    btManifoldPoint& cp = m.getContactPoint(j);
    if (!(cp.getDistance() <= m.getContactProcessingThreshold())) continue;
    const int contactIndex = m_tmpSolverContactConstraintPool.size();
    btSolverConstraint& contact = m_tmpSolverContactConstraintPool.expandNonInitializing();
    contact.m_solverBodyIdA = idA;
    contact.m_solverBodyIdB = idB;
    contact.m_originalContactPoint = &cp;
    const PointSide a{&bodyA, bodyA.m_originalBody, cp.getPositionWorldOnA() - objectA->getWorldTransform().getOrigin()};
    const PointSide b{&bodyB, bodyB.m_originalBody, cp.getPositionWorldOnB() - objectB->getWorldTransform().getOrigin()};
    // The sliding velocity at the point, for the friction direction.
    btVector3 velA, velB;
    bodyA.getVelocityInLocalPointNoDelta(a.relPos, velA);
    bodyB.getVelocityInLocalPointNoDelta(b.relPos, velB);
    const btVector3 vel = velA - velB;
    const btScalar relVel = cp.m_normalWorldOnB.dot(vel);
    const btScalar relaxation = info.m_sor;
    setUpContactRow(contact, bodyA, bodyB, a, b, cp, info);
    contact.m_frictionIndex = m_tmpSolverContactFrictionConstraintPool.size();
    cp.m_lateralFrictionDir1 = vel - cp.m_normalWorldOnB * relVel;
    const btScalar slide2 = cp.m_lateralFrictionDir1.length2();
    if (slide2 > SIMD_EPSILON)
      cp.m_lateralFrictionDir1 *= 1.f / btSqrt(slide2);
    else
      btPlaneSpace1(cp.m_normalWorldOnB, cp.m_lateralFrictionDir1, cp.m_lateralFrictionDir2);
    btSolverConstraint& friction = m_tmpSolverContactFrictionConstraintPool.expandNonInitializing();
    friction.m_frictionIndex = contactIndex;
    setUpFrictionRow(friction, idA, idB, a, b, cp.m_lateralFrictionDir1, cp, relaxation);
    // Bullet clears the friction row's impulse once more here (it is 0 already).
    m_tmpSolverContactFrictionConstraintPool[contact.m_frictionIndex].m_appliedImpulse = 0.f;
  }
}

namespace {
// body->getInvInertiaTensorWorld() * axis * body->getAngularFactor().
btVector3 angularComponent(const btRigidBody& body, const btVector3& axis) {
  return body.getInvInertiaTensorWorld() * axis * body.getAngularFactor();
}
}  // namespace

// Bullet's setupContactConstraint without contact stiffness, per-point
// CFM or ERP.
void ContactSolver::setUpContactRow(btSolverConstraint& c, btSolverBody& bodyA, btSolverBody& bodyB,
                                    const PointSide& a, const PointSide& b, btManifoldPoint& cp,
                                    const btContactSolverInfo& info) {
  const btVector3& normal = cp.m_normalWorldOnB;
  const btScalar relaxation = info.m_sor;
  const btScalar invTimeStep = btScalar(1) / info.m_timeStep;
  const btScalar erp = info.m_erp2;
  const btScalar cfm = info.m_globalCfm * invTimeStep;
  const btVector3 torqueAxisA = a.relPos.cross(normal);
  c.m_angularComponentA = a.body ? angularComponent(*a.body, torqueAxisA) : btVector3(0, 0, 0);
  const btVector3 torqueAxisB = b.relPos.cross(normal);
  c.m_angularComponentB = b.body ? angularComponent(*b.body, -torqueAxisB) : btVector3(0, 0, 0);
  btScalar denomA = 0.f, denomB = 0.f;
  if (a.body) denomA = a.body->getInvMass() + normal.dot(c.m_angularComponentA.cross(a.relPos));
  if (b.body) denomB = b.body->getInvMass() + normal.dot((-c.m_angularComponentB).cross(b.relPos));
  c.m_jacDiagABInv = relaxation / (denomA + denomB + cfm);
  if (a.body) {
    c.m_contactNormal1 = normal;
    c.m_relpos1CrossNormal = torqueAxisA;
  } else {
    c.m_contactNormal1.setZero();
    c.m_relpos1CrossNormal.setZero();
  }
  if (b.body) {
    c.m_contactNormal2 = -normal;
    c.m_relpos2CrossNormal = -torqueAxisB;
  } else {
    c.m_contactNormal2.setZero();
    c.m_relpos2CrossNormal.setZero();
  }
  const btScalar penetration = cp.getDistance() + info.m_linearSlop;
  // Restitution from the bodies' own velocities at the point.
  const btVector3 velA = a.body ? a.body->getVelocityInLocalPoint(a.relPos) : btVector3(0, 0, 0);
  const btVector3 velB = b.body ? b.body->getVelocityInLocalPoint(b.relPos) : btVector3(0, 0, 0);
  const btScalar approach = normal.dot(velA - velB);
  c.m_friction = cp.m_combinedFriction;
  btScalar restitution = restitutionCurve(approach, cp.m_combinedRestitution, info.m_restitutionVelocityThreshold);
  if (restitution <= btScalar(0.)) restitution = 0.f;
  if (info.m_solverMode & SOLVER_USE_WARMSTARTING) {
    c.m_appliedImpulse = cp.m_appliedImpulse * info.m_warmstartingFactor;
    if (a.body)
      bodyA.internalApplyImpulse(c.m_contactNormal1 * bodyA.internalGetInvMass(), c.m_angularComponentA,
                                 c.m_appliedImpulse);
    if (b.body)
      bodyB.internalApplyImpulse(-c.m_contactNormal2 * bodyB.internalGetInvMass(), -c.m_angularComponentB,
                                 -(btScalar)c.m_appliedImpulse);
  } else {
    c.m_appliedImpulse = 0.f;
  }
  c.m_appliedPushImpulse = 0.f;
  const btVector3& forceA = bodyA.m_originalBody ? bodyA.m_externalForceImpulse : kZero;
  const btVector3& torqueA = bodyA.m_originalBody ? bodyA.m_externalTorqueImpulse : kZero;
  const btVector3& forceB = bodyB.m_originalBody ? bodyB.m_externalForceImpulse : kZero;
  const btVector3& torqueB = bodyB.m_originalBody ? bodyB.m_externalTorqueImpulse : kZero;
  const btScalar velADotN = c.m_contactNormal1.dot(bodyA.m_linearVelocity + forceA) +
                            c.m_relpos1CrossNormal.dot(bodyA.m_angularVelocity + torqueA);
  const btScalar velBDotN = c.m_contactNormal2.dot(bodyB.m_linearVelocity + forceB) +
                            c.m_relpos2CrossNormal.dot(bodyB.m_angularVelocity + torqueB);
  const btScalar relVel = velADotN + velBDotN;
  btScalar positionalError = 0.f;
  btScalar velocityError = restitution - relVel;
  if (penetration > 0) {
    positionalError = 0;
    velocityError -= penetration * invTimeStep;
  } else {
    positionalError = -penetration * erp * invTimeStep;
  }
  const btScalar penetrationImpulse = positionalError * c.m_jacDiagABInv;
  const btScalar velocityImpulse = velocityError * c.m_jacDiagABInv;
  if (!info.m_splitImpulse || penetration > info.m_splitImpulsePenetrationThreshold) {
    c.m_rhs = penetrationImpulse + velocityImpulse;
    c.m_rhsPenetration = 0.f;
  } else {
    c.m_rhs = velocityImpulse;
    c.m_rhsPenetration = penetrationImpulse;
  }
  c.m_cfm = cfm * c.m_jacDiagABInv;
  c.m_lowerLimit = 0;
  c.m_upperLimit = 1e10f;
}

// Bullet's setupFrictionConstraint with no target velocity, no CFM and no
// friction anchor.
void ContactSolver::setUpFrictionRow(btSolverConstraint& c, int idA, int idB, const PointSide& a, const PointSide& b,
                                     const btVector3& axis, const btManifoldPoint& cp, btScalar relaxation) {
  c.m_solverBodyIdA = idA;
  c.m_solverBodyIdB = idB;
  c.m_friction = cp.m_combinedFriction;
  c.m_originalContactPoint = nullptr;
  c.m_appliedImpulse = 0.f;
  c.m_appliedPushImpulse = 0.f;
  if (a.body) {
    c.m_contactNormal1 = axis;
    c.m_relpos1CrossNormal = a.relPos.cross(c.m_contactNormal1);
    c.m_angularComponentA = angularComponent(*a.body, c.m_relpos1CrossNormal);
  } else {
    c.m_contactNormal1.setZero();
    c.m_relpos1CrossNormal.setZero();
    c.m_angularComponentA.setZero();
  }
  if (b.body) {
    c.m_contactNormal2 = -axis;
    c.m_relpos2CrossNormal = b.relPos.cross(c.m_contactNormal2);
    c.m_angularComponentB = angularComponent(*b.body, c.m_relpos2CrossNormal);
  } else {
    c.m_contactNormal2.setZero();
    c.m_relpos2CrossNormal.setZero();
    c.m_angularComponentB.setZero();
  }
  btScalar denomA = 0.f, denomB = 0.f;
  if (a.body) denomA = a.body->getInvMass() + axis.dot(c.m_angularComponentA.cross(a.relPos));
  if (b.body) denomB = b.body->getInvMass() + axis.dot((-c.m_angularComponentB).cross(b.relPos));
  c.m_jacDiagABInv = relaxation / (denomA + denomB);
  const btSolverBody& bodyA = *a.solverBody;
  const btSolverBody& bodyB = *b.solverBody;
  const btScalar velADotN =
      c.m_contactNormal1.dot(a.body ? bodyA.m_linearVelocity + bodyA.m_externalForceImpulse : btVector3(0, 0, 0)) +
      c.m_relpos1CrossNormal.dot(a.body ? bodyA.m_angularVelocity : btVector3(0, 0, 0));
  const btScalar velBDotN =
      c.m_contactNormal2.dot(b.body ? bodyB.m_linearVelocity + bodyB.m_externalForceImpulse : btVector3(0, 0, 0)) +
      c.m_relpos2CrossNormal.dot(b.body ? bodyB.m_angularVelocity : btVector3(0, 0, 0));
  const btScalar relVel = velADotN + velBDotN;
  const btScalar velocityError = btScalar(0) - relVel;
  const btScalar velocityImpulse = velocityError * c.m_jacDiagABInv;
  c.m_rhs = btScalar(0) + velocityImpulse;
  c.m_rhsPenetration = 0.f;
  c.m_cfm = 0;
  c.m_lowerLimit = -c.m_friction;
  c.m_upperLimit = c.m_friction;
}

}  // namespace eg::detail
