// The solver's rows from contact manifolds: Bullet's convertContact,
// setupContactConstraint and setupFrictionConstraint written out as one
// for the case our worlds make (one friction direction worked out from the
// sliding velocity, no rolling or anisotropic friction, no per-point
// stiffness or friction anchors), with the same float operations in the
// same order. Any other manifold takes Bullet's own path.
#include "engine/physics/contact_solver.h"

namespace eg::detail {

namespace {
using lanes::cross;
using lanes::dot;
using lanes::Lanes;
using lanes::load;
using lanes::put;
using lanes::splat;
using lanes::times;

// Solver modes whose friction rows Bullet makes otherwise.
constexpr int kOtherFrictionModes = SOLVER_USE_2_FRICTION_DIRECTIONS | SOLVER_ENABLE_FRICTION_DIRECTION_CACHING |
                                    SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION;

// Both anisotropy kinds are asked for at once. Either one would scale friction per axis, which the
// single direction used here can't carry.
bool plainFriction(const btCollisionObject& o) {
  return !o.hasAnisotropicFriction(btCollisionObject::CF_ANISOTROPIC_FRICTION |
                                   btCollisionObject::CF_ANISOTROPIC_ROLLING_FRICTION);
}
}  // namespace

// Decides for the manifold as a whole: one point with a flag set or with rolling friction sends
// all its points to Bullet. A manifold without points passes and then yields no rows.
bool ContactSolver::ownSetup(const btPersistentManifold& m, const btContactSolverInfo& info) const {
  if (info.m_solverMode & kOtherFrictionModes) return false;
  if (!plainFriction(*m.getBody0()) || !plainFriction(*m.getBody1())) return false;
  for (int j = 0; j < m.getNumContacts(); ++j) {
    const btManifoldPoint& cp = m.getContactPoint(j);
    // The flags mark extras such as a point's own CFM, ERP, stiffness or friction anchor, none of
    // which the rows below read.
    if (cp.m_contactPointFlags != 0 || cp.m_combinedRollingFriction > 0.f) return false;
  }
  return true;
}

// One side of a contact point as its rows see it.
struct ContactSolver::PointSide {
  // Keeps a reference into the solver body pool, so that pool must not grow while a PointSide is
  // in use.
  PointSide(btSolverBody& b, Lanes pointFromOrigin) : solverBody(b), body(b.m_originalBody), relPos(pointFromOrigin) {}
  // body->getInvInertiaTensorWorld() * axis * body->getAngularFactor().
  Lanes angularComponent(Lanes axis) const {
    // The velocity change per unit impulse about the axis, with locked axes zeroed by the angular
    // factor. It reads the body unchecked, so callers test it for null first.
    return times(body->getInvInertiaTensorWorld(), axis) * load(body->getAngularFactor());
  }
  // btSolverBody::internalApplyImpulse.
  void applyImpulse(Lanes linearComponent, Lanes angular, btScalar impulse) const {
    // A static side keeps its zero deltas, whatever impulse it is handed.
    if (!solverBody.m_originalBody) return;
    const Lanes i = splat(impulse);
    // Only the delta velocities change. Relative velocities are worked out from the other velocity
    // fields, so warmstarting one row leaves the right-hand sides of later rows alone.
    lanes::putXyz(solverBody.m_deltaLinearVelocity,
                  load(solverBody.m_deltaLinearVelocity) + linearComponent * i * load(solverBody.m_linearFactor));
    // The impulse meets the factor first here, but goes left to right in the linear line, as in
    // Bullet. Regrouping either could change the last bits of the result.
    lanes::putXyz(solverBody.m_deltaAngularVelocity,
                  load(solverBody.m_deltaAngularVelocity) + angular * (i * load(solverBody.m_angularFactor)));
  }

  btSolverBody& solverBody;
  const btRigidBody* body;  // null: the static stand-in
  Lanes relPos;             // the point from the body's origin
};

// What every row of one solve shares.
struct ContactSolver::RowSettings {
  explicit RowSettings(const btContactSolverInfo& solverInfo)
      : relaxation(solverInfo.m_sor),
        invTimeStep(btScalar(1) / solverInfo.m_timeStep),
        erp(solverInfo.m_erp2),
        cfm(solverInfo.m_globalCfm * invTimeStep),
        info(solverInfo) {}
  // Members initialise in this order, and cfm reads invTimeStep, so cfm must stay after it. With a
  // step of 1/60 s, invTimeStep is 60 and a global CFM of 0.001 gives cfm 0.06.
  btScalar relaxation, invTimeStep, erp, cfm;
  const btContactSolverInfo& info;
};

// The path is chosen per manifold while walking the list in order, so rows of both kinds land in
// the same pools in list order. The solver works through rows one after another, so that order
// affects the result.
void ContactSolver::convertContacts(btPersistentManifold** manifolds, int count, const btContactSolverInfo& info) {
  const RowSettings settings(info);
  for (int i = 0; i < count; ++i) {
    if (ownSetup(*manifolds[i], info)) convertManifold(*manifolds[i], settings);
    else convertContact(manifolds[i], info);
  }
}

namespace {
// btSolverBody::getVelocityInLocalPointNoDelta.
Lanes velocityAt(const btSolverBody& b, Lanes relPos) {
  if (!b.m_originalBody) return splat(0);
  // The external impulses are the velocity this step's forces will add, so gravity already counts
  // in the sliding direction.
  return load(b.m_linearVelocity) + load(b.m_externalForceImpulse) +
         cross(load(b.m_angularVelocity) + load(b.m_externalTorqueImpulse), relPos);
}
}  // namespace

void ContactSolver::convertManifold(btPersistentManifold& m, const RowSettings& settings) {
  btCollisionObject* objectA = const_cast<btCollisionObject*>(m.getBody0());
  btCollisionObject* objectB = const_cast<btCollisionObject*>(m.getBody1());
  const int idA = getOrInitSolverBody(*objectA, settings.info.m_timeStep);
  const int idB = getOrInitSolverBody(*objectB, settings.info.m_timeStep);
  // References are taken only once both ids are known: getOrInitSolverBody may append to the pool,
  // which can move the bodies already in it.
  btSolverBody& bodyA = m_tmpSolverBodyPool[idA];
  btSolverBody& bodyB = m_tmpSolverBodyPool[idB];
  // Two static things: nothing to solve.
  if (bodyA.m_invMass.fuzzyZero() && bodyB.m_invMass.fuzzyZero()) return;
  const Lanes originA = load(objectA->getWorldTransform().getOrigin());
  const Lanes originB = load(objectB->getWorldTransform().getOrigin());
  for (int j = 0; j < m.getNumContacts(); ++j) {
    btManifoldPoint& cp = m.getContactPoint(j);
    // The negated test also skips a point whose distance is NaN. With a threshold of 0.02, a
    // distance of 0.03 is skipped and -0.01 is kept.
    if (!(cp.getDistance() <= m.getContactProcessingThreshold())) continue;
    const int contactIndex = m_tmpSolverContactConstraintPool.size();
    // The new row holds whatever was in that memory, so each field the solver reads has to be set.
    // The reference lasts through this pass because only the friction pool grows after it.
    btSolverConstraint& contact = m_tmpSolverContactConstraintPool.expandNonInitializing();
    contact.m_solverBodyIdA = idA;
    contact.m_solverBodyIdB = idB;
    // Through this pointer Bullet stores the solved impulse back in the point, where the next
    // step's warmstart finds it.
    contact.m_originalContactPoint = &cp;
    const PointSide a(bodyA, load(cp.getPositionWorldOnA()) - originA);
    const PointSide b(bodyB, load(cp.getPositionWorldOnB()) - originB);
    // The sliding velocity at the point gives the friction direction.
    const Lanes normal = load(cp.m_normalWorldOnB);
    const Lanes vel = velocityAt(bodyA, a.relPos) - velocityAt(bodyB, b.relPos);
    const btScalar relVel = dot(normal, vel);
    setUpContactRow(contact, a, b, cp, settings);
    // The size before the friction row is added, and so that row's index.
    contact.m_frictionIndex = m_tmpSolverContactFrictionConstraintPool.size();
    // Takes out the part along the normal. With vel (3, -2, 0) and normal (0, 1, 0), relVel is -2,
    // slide is (3, 0, 0), slide2 is 9 and the direction becomes (1, 0, 0).
    Lanes slide = vel - normal * splat(relVel);
    const btScalar slide2 = dot(slide, slide);
    if (slide2 > SIMD_EPSILON) {
      slide = slide * splat(1.f / btSqrt(slide2));
      put(cp.m_lateralFrictionDir1, slide);
    } else {
      put(cp.m_lateralFrictionDir1, slide);
      // With next to no sliding, any tangent will do, and normalising could divide by zero. This
      // overwrites the leftover just stored; the second tangent is filled in too but gets no row.
      btPlaneSpace1(cp.m_normalWorldOnB, cp.m_lateralFrictionDir1, cp.m_lateralFrictionDir2);
      slide = load(cp.m_lateralFrictionDir1);
    }
    btSolverConstraint& friction = m_tmpSolverContactFrictionConstraintPool.expandNonInitializing();
    // The solver uses this index to find the normal impulse that bounds the friction.
    friction.m_frictionIndex = contactIndex;
    setUpFrictionRow(friction, idA, idB, a, b, slide, cp, settings.relaxation);
    // Bullet clears the friction row's impulse once more here (it is 0 already).
    m_tmpSolverContactFrictionConstraintPool[contact.m_frictionIndex].m_appliedImpulse = 0.f;
  }
}

// Bullet's setupContactConstraint without contact stiffness, per-point
// CFM or ERP.
void ContactSolver::setUpContactRow(btSolverConstraint& c, const PointSide& a, const PointSide& b, btManifoldPoint& cp,
                                    const RowSettings& s) {
  const btContactSolverInfo& info = s.info;
  const Lanes normal = load(cp.m_normalWorldOnB);
  const Lanes torqueAxisA = cross(a.relPos, normal);
  const Lanes torqueAxisB = cross(b.relPos, normal);
  const Lanes angularA = a.body ? a.angularComponent(torqueAxisA) : splat(0);
  // B is pushed against the normal, so its terms carry the opposite sign from A's.
  const Lanes angularB = b.body ? b.angularComponent(-torqueAxisB) : splat(0);
  put(c.m_angularComponentA, angularA);
  put(c.m_angularComponentB, angularB);
  btScalar denomA = 0.f, denomB = 0.f;
  if (a.body) denomA = a.body->getInvMass() + dot(normal, cross(angularA, a.relPos));
  if (b.body) denomB = b.body->getInvMass() + dot(normal, cross(-angularB, b.relPos));
  // The impulse that changes the relative normal velocity by one, scaled by relaxation. Two bodies
  // of mass 1 hit through their centres, with no CFM and relaxation 1, give 1 / (1 + 1) = 0.5.
  // convertManifold has already turned away pairs where both inverse masses are zero, which could
  // divide by zero.
  c.m_jacDiagABInv = s.relaxation / (denomA + denomB + s.cfm);
  const Lanes normalA = a.body ? normal : splat(0);
  const Lanes crossA = a.body ? torqueAxisA : splat(0);
  const Lanes normalB = b.body ? -normal : splat(0);
  const Lanes crossB = b.body ? -torqueAxisB : splat(0);
  if (a.body) c.m_contactNormal1 = cp.m_normalWorldOnB;
  else put(c.m_contactNormal1, normalA);
  put(c.m_relpos1CrossNormal, crossA);
  put(c.m_contactNormal2, normalB);
  put(c.m_relpos2CrossNormal, crossB);
  const btScalar penetration = cp.getDistance() + info.m_linearSlop;
  // Restitution from the bodies' own velocities at the point.
  const Lanes velA =
      a.body ? load(a.body->getLinearVelocity()) + cross(load(a.body->getAngularVelocity()), a.relPos) : splat(0);
  const Lanes velB =
      b.body ? load(b.body->getLinearVelocity()) + cross(load(b.body->getAngularVelocity()), b.relPos) : splat(0);
  // Negative while the bodies close in. An approach of -4 with restitution 0.5 asks for a rebound
  // speed of 2.
  const btScalar approach = dot(normal, velA - velB);
  c.m_friction = cp.m_combinedFriction;
  btScalar restitution = restitutionCurve(approach, cp.m_combinedRestitution, info.m_restitutionVelocityThreshold);
  // For bodies already separating the curve gives a negative value, which would hold them back.
  if (restitution <= btScalar(0.)) restitution = 0.f;
  const btSolverBody& bodyA = a.solverBody;
  const btSolverBody& bodyB = b.solverBody;
  if (info.m_solverMode & SOLVER_USE_WARMSTARTING) {
    // Starts from a share of the last impulse: 2 with a factor of 0.85 starts at 1.7. The bodies
    // get the same impulse below, so their deltas agree with the row.
    c.m_appliedImpulse = cp.m_appliedImpulse * info.m_warmstartingFactor;
    if (a.body) a.applyImpulse(normalA * load(bodyA.m_invMass), angularA, c.m_appliedImpulse);
    // normalB is already reversed, so the first two minus signs restore the normal and the one on
    // the impulse pushes B away from A.
    if (b.body) b.applyImpulse(-normalB * load(bodyB.m_invMass), -angularB, -(btScalar)c.m_appliedImpulse);
  } else {
    c.m_appliedImpulse = 0.f;
  }
  c.m_appliedPushImpulse = 0.f;
  const bool movesA = bodyA.m_originalBody, movesB = bodyB.m_originalBody;
  const Lanes forceA = movesA ? load(bodyA.m_externalForceImpulse) : splat(0);
  const Lanes torqueA = movesA ? load(bodyA.m_externalTorqueImpulse) : splat(0);
  const Lanes forceB = movesB ? load(bodyB.m_externalForceImpulse) : splat(0);
  const Lanes torqueB = movesB ? load(bodyB.m_externalTorqueImpulse) : splat(0);
  const Lanes d = lanes::dots(
      normalA * (load(bodyA.m_linearVelocity) + forceA), crossA * (load(bodyA.m_angularVelocity) + torqueA),
      normalB * (load(bodyB.m_linearVelocity) + forceB), crossB * (load(bodyB.m_angularVelocity) + torqueB));
  // B's vectors are negated, so this sum is A's velocity minus B's along the normal. The pairing
  // keeps Bullet's order of additions.
  const btScalar relVel = (d[0] + d[1]) + (d[2] + d[3]);
  btScalar positionalError = 0.f;
  btScalar velocityError = restitution - relVel;
  // Positive means a gap: the bodies may approach just fast enough to close it in this step. A gap
  // of 0.01 at 60 steps a second allows 0.6, so closing at 0.5 leaves an error of -0.1 and no
  // push.
  if (penetration > 0) {
    positionalError = 0;
    velocityError -= penetration * s.invTimeStep;
  } else {
    // An overlap is worked off by a fraction erp per step: 0.02 deep with erp 0.2 at 60 steps a
    // second asks for a speed of 0.24.
    positionalError = -penetration * s.erp * s.invTimeStep;
  }
  const btScalar penetrationImpulse = positionalError * c.m_jacDiagABInv;
  const btScalar velocityImpulse = velocityError * c.m_jacDiagABInv;
  // Deep overlaps under split impulse keep their correction in a separate term, so pushing the
  // bodies apart adds no lasting speed. With a threshold of -0.04, a penetration of -0.01 still
  // goes into the one sum.
  if (!info.m_splitImpulse || penetration > info.m_splitImpulsePenetrationThreshold) {
    c.m_rhs = penetrationImpulse + velocityImpulse;
    c.m_rhsPenetration = 0.f;
  } else {
    c.m_rhs = velocityImpulse;
    c.m_rhsPenetration = penetrationImpulse;
  }
  c.m_cfm = s.cfm * c.m_jacDiagABInv;
  // A contact can push but not pull.
  c.m_lowerLimit = 0;
  c.m_upperLimit = 1e10f;
}

// Bullet's setupFrictionConstraint with no target velocity, no CFM and no
// friction anchor.
void ContactSolver::setUpFrictionRow(btSolverConstraint& c, int idA, int idB, const PointSide& a, const PointSide& b,
                                     Lanes axis, const btManifoldPoint& cp, btScalar relaxation) {
  c.m_solverBodyIdA = idA;
  c.m_solverBodyIdB = idB;
  c.m_friction = cp.m_combinedFriction;
  c.m_originalContactPoint = nullptr;
  c.m_appliedImpulse = 0.f;
  c.m_appliedPushImpulse = 0.f;
  const Lanes normalA = a.body ? axis : splat(0);
  const Lanes crossA = a.body ? cross(a.relPos, axis) : splat(0);
  const Lanes angularA = a.body ? a.angularComponent(crossA) : splat(0);
  const Lanes normalB = b.body ? -axis : splat(0);
  // normalB already has its sign turned, so this cross product needs no minus of its own.
  const Lanes crossB = b.body ? cross(b.relPos, normalB) : splat(0);
  const Lanes angularB = b.body ? b.angularComponent(crossB) : splat(0);
  put(c.m_contactNormal1, normalA);
  put(c.m_relpos1CrossNormal, crossA);
  put(c.m_angularComponentA, angularA);
  put(c.m_contactNormal2, normalB);
  put(c.m_relpos2CrossNormal, crossB);
  put(c.m_angularComponentB, angularB);
  btScalar denomA = 0.f, denomB = 0.f;
  if (a.body) denomA = a.body->getInvMass() + dot(axis, cross(angularA, a.relPos));
  if (b.body) denomB = b.body->getInvMass() + dot(axis, cross(-angularB, b.relPos));
  c.m_jacDiagABInv = relaxation / (denomA + denomB);
  const btSolverBody& bodyA = a.solverBody;
  const btSolverBody& bodyB = b.solverBody;
  // External force counts in the linear part, but external torque is left out of the angular part,
  // unlike in the contact row. Bullet's friction setup does the same, and results must match it.
  const Lanes d =
      lanes::dots(normalA * (a.body ? load(bodyA.m_linearVelocity) + load(bodyA.m_externalForceImpulse) : splat(0)),
                  crossA * (a.body ? load(bodyA.m_angularVelocity) : splat(0)),
                  normalB * (b.body ? load(bodyB.m_linearVelocity) + load(bodyB.m_externalForceImpulse) : splat(0)),
                  crossB * (b.body ? load(bodyB.m_angularVelocity) : splat(0)));
  const btScalar relVel = (d[0] + d[1]) + (d[2] + d[3]);
  const btScalar velocityError = btScalar(0) - relVel;
  const btScalar velocityImpulse = velocityError * c.m_jacDiagABInv;
  // Aims for no sliding at all: a slide of 3 with m_jacDiagABInv 0.5 gives -1.5.
  c.m_rhs = btScalar(0) + velocityImpulse;
  c.m_rhsPenetration = 0.f;
  c.m_cfm = 0;
  // Only the coefficient for now. While iterating, Bullet multiplies it by the contact row's
  // impulse, so friction 0.5 under an impulse of 4 allows -2 to 2.
  c.m_lowerLimit = -c.m_friction;
  c.m_upperLimit = c.m_friction;
}

}  // namespace eg::detail
