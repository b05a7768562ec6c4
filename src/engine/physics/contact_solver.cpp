// Bullet's solver passes for contact islands, with the same arithmetic as
// Bullet's scalar code in the same order: lane-wise products and sums of
// four floats are exactly the scalar ones, dot products are summed x, y, z
// as Bullet sums them, and the fourth lane of every vector Bullet adds to
// is left as it was (Bullet's scalar vectors never write it).
#include "engine/physics/contact_solver.h"

#include <cstring>

namespace eg::detail {

namespace {
// Four floats in one register where the target has them; GCC and Clang
// (also for the browser) lower this to per-lane scalar code otherwise.
using Lanes = float __attribute__((vector_size(16)));
using LaneMask = int __attribute__((vector_size(16)));

Lanes lanes(const btVector3& v) {
  Lanes l;
  std::memcpy(&l, v.m_floats, sizeof l);
  return l;
}

Lanes splat(btScalar s) { return Lanes{s, s, s, s}; }

// The dot products of four pairs at once, from their lane-wise products:
// x + y, then + z, as btVector3::dot sums them.
Lanes dots(Lanes p0, Lanes p1, Lanes p2, Lanes p3) {
  const Lanes xy01 = __builtin_shufflevector(p0, p1, 0, 4, 1, 5);
  const Lanes xy23 = __builtin_shufflevector(p2, p3, 0, 4, 1, 5);
  const Lanes zw01 = __builtin_shufflevector(p0, p1, 2, 6, 3, 7);
  const Lanes zw23 = __builtin_shufflevector(p2, p3, 2, 6, 3, 7);
  const Lanes x = __builtin_shufflevector(xy01, xy23, 0, 1, 4, 5);
  const Lanes y = __builtin_shufflevector(xy01, xy23, 2, 3, 6, 7);
  const Lanes z = __builtin_shufflevector(zw01, zw23, 0, 1, 4, 5);
  return x + y + z;
}

// v += add on x, y and z, as btVector3's +=.
void addXyz(btVector3& v, Lanes add) {
  const LaneMask xyz{-1, -1, -1, 0};
  const Lanes old = lanes(v);
  const Lanes sum = old + add;
  const Lanes kept =
      reinterpret_cast<Lanes>((reinterpret_cast<LaneMask>(sum) & xyz) | (reinterpret_cast<LaneMask>(old) & ~xyz));
  std::memcpy(v.m_floats, &kept, sizeof kept);
}

// btSolverBody::internalApplyImpulse (or its push twin) for one side of a
// row: (normal * invMass) * impulse * linearFactor and
// angular * (impulse * angularFactor), grouped as Bullet groups them.
[[gnu::always_inline]] inline void push(const btSolverBody& body, btVector3& linear, btVector3& angular,
                                        const btVector3& normal, const btVector3& angularComponent, btScalar impulse) {
  if (!body.m_originalBody) return;
  const Lanes i = splat(impulse);
  addXyz(linear, lanes(normal) * lanes(body.m_invMass) * i * lanes(body.m_linearFactor));
  addXyz(angular, lanes(angularComponent) * (i * lanes(body.m_angularFactor)));
}

// Which velocities a row works on: the solve's own, or the split impulse's
// push and turn that only correct positions.
struct Velocities {
  static btVector3& linear(btSolverBody& b) { return b.m_deltaLinearVelocity; }
  static btVector3& angular(btSolverBody& b) { return b.m_deltaAngularVelocity; }
  static btScalar& applied(const btSolverConstraint& c) { return c.m_appliedImpulse; }
  static btScalar rhs(const btSolverConstraint& c) { return c.m_rhs; }
};
struct PushVelocities {
  static btVector3& linear(btSolverBody& b) { return b.m_pushVelocity; }
  static btVector3& angular(btSolverBody& b) { return b.m_turnVelocity; }
  static btScalar& applied(const btSolverConstraint& c) { return c.m_appliedPushImpulse; }
  static btScalar rhs(const btSolverConstraint& c) { return c.m_rhsPenetration; }
};

// One projected Gauss-Seidel step on a row: the impulse that cancels the
// row's velocity error, clamped to its limits, applied to both bodies.
template <class V, bool kUpperLimit>
[[gnu::always_inline]] inline btScalar solveRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
  btScalar& applied = V::applied(c);
  btScalar delta = V::rhs(c) - applied * c.m_cfm;
  // n1.dvA + r1.wA and n2.dvB + r2.wB.
  const Lanes d =
      dots(lanes(c.m_contactNormal1) * lanes(V::linear(a)), lanes(c.m_relpos1CrossNormal) * lanes(V::angular(a)),
           lanes(c.m_contactNormal2) * lanes(V::linear(b)), lanes(c.m_relpos2CrossNormal) * lanes(V::angular(b)));
  const btScalar dv1 = d[0] + d[1];
  const btScalar dv2 = d[2] + d[3];
  delta -= dv1 * c.m_jacDiagABInv;
  delta -= dv2 * c.m_jacDiagABInv;
  const btScalar sum = applied + delta;
  if (sum < c.m_lowerLimit) {
    delta = c.m_lowerLimit - applied;
    applied = c.m_lowerLimit;
  } else if (kUpperLimit && sum > c.m_upperLimit) {
    delta = c.m_upperLimit - applied;
    applied = c.m_upperLimit;
  } else {
    applied = sum;
  }
  push(a, V::linear(a), V::angular(a), c.m_contactNormal1, c.m_angularComponentA, delta);
  push(b, V::linear(b), V::angular(b), c.m_contactNormal2, c.m_angularComponentB, delta);
  return delta * (1. / c.m_jacDiagABInv);  // in double, as Bullet's
}

// The split impulse's row: only a contact deeper than the split threshold
// has a penetration to correct.
[[gnu::always_inline]] inline btScalar penetrationRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
  if (!c.m_rhsPenetration) return 0.f * (1. / c.m_jacDiagABInv);
  return solveRow<PushVelocities, false>(a, b, c);
}

btScalar square(btScalar x) { return x * x; }
}  // namespace

btScalar solveContactRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row) {
  return solveRow<Velocities, false>(a, b, row);
}

btScalar solveFrictionRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row) {
  return solveRow<Velocities, true>(a, b, row);
}

btScalar solvePenetrationRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row) {
  return penetrationRow(a, b, row);
}

ContactSolver::ContactSolver() {
  constexpr int kBodies = 1024, kContacts = 2048;
  m_tmpSolverBodyPool.reserve(kBodies);
  m_tmpSolverContactConstraintPool.reserve(kContacts);
  m_tmpSolverContactFrictionConstraintPool.reserve(2 * kContacts);
  m_orderTmpConstraintPool.reserve(kContacts);
  m_orderFrictionConstraintPool.reserve(2 * kContacts);
}

bool ContactSolver::ownLoops(int numConstraints, const btContactSolverInfo& info) const {
  constexpr int kOrderChanging = SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS;
  return numConstraints == 0 && m_tmpSolverNonContactConstraintPool.size() == 0 &&
         (info.m_solverMode & kOrderChanging) == 0;
}

namespace {
// An array's rows, held in a local so the loops need not reload it.
template <class T>
T* rows(btAlignedObjectArray<T>& array) {
  return array.size() ? &array[0] : nullptr;
}

// Friction rows are held within friction times their contact's impulse
// (rolling friction also within its friction), and skipped while the
// contact pushes nothing.
template <bool kRolling>
void solveFriction(btSolverConstraint* row, int count, const btSolverConstraint* contacts, btSolverBody* body,
                   btScalar& residual) {
  for (btSolverConstraint* f = row; f != row + count; ++f) {
    const btScalar total = contacts[f->m_frictionIndex].m_appliedImpulse;
    if (total > btScalar(0)) {
      btScalar magnitude = f->m_friction * total;
      if (kRolling && magnitude > f->m_friction) magnitude = f->m_friction;
      f->m_lowerLimit = -magnitude;
      f->m_upperLimit = magnitude;
      residual =
          btMax(residual, square(solveRow<Velocities, true>(body[f->m_solverBodyIdA], body[f->m_solverBodyIdB], *f)));
    }
  }
}
}  // namespace

// Bullet's pass without joints or a random order: its order lists are then
// 0..n-1, so rows are taken as they lie. Contacts first, then friction, then
// rolling friction.
btScalar ContactSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                             btPersistentManifold** manifolds, int numManifolds,
                                             btTypedConstraint** constraints, int numConstraints,
                                             const btContactSolverInfo& info, btIDebugDraw* debug) {
  if (!ownLoops(numConstraints, info))
    return btSequentialImpulseConstraintSolver::solveSingleIteration(
        iteration, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debug);
  btScalar residual = 0.f;
  if (iteration >= info.m_numIterations) return residual;
  btSolverBody* body = rows(m_tmpSolverBodyPool);
  btSolverConstraint* contacts = rows(m_tmpSolverContactConstraintPool);
  const int contactCount = m_tmpSolverContactConstraintPool.size();
  for (const btSolverConstraint* c = contacts; c != contacts + contactCount; ++c)
    residual =
        btMax(residual, square(solveRow<Velocities, false>(body[c->m_solverBodyIdA], body[c->m_solverBodyIdB], *c)));
  solveFriction<false>(rows(m_tmpSolverContactFrictionConstraintPool), m_tmpSolverContactFrictionConstraintPool.size(),
                       contacts, body, residual);
  solveFriction<true>(rows(m_tmpSolverContactRollingFrictionConstraintPool),
                      m_tmpSolverContactRollingFrictionConstraintPool.size(), contacts, body, residual);
  return residual;
}

void ContactSolver::solveGroupCacheFriendlySplitImpulseIterations(btCollisionObject** bodies, int numBodies,
                                                                  btPersistentManifold** manifolds, int numManifolds,
                                                                  btTypedConstraint** constraints, int numConstraints,
                                                                  const btContactSolverInfo& info,
                                                                  btIDebugDraw* debug) {
  if (!ownLoops(numConstraints, info))
    return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySplitImpulseIterations(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debug);
  if (!info.m_splitImpulse) return;
  btSolverBody* body = rows(m_tmpSolverBodyPool);
  const btSolverConstraint* contacts = rows(m_tmpSolverContactConstraintPool);
  const int contactCount = m_tmpSolverContactConstraintPool.size();
  for (int iteration = 0; iteration < info.m_numIterations; ++iteration) {
    btScalar residual = 0.f;
    for (const btSolverConstraint* c = contacts; c != contacts + contactCount; ++c)
      residual = btMax(residual, square(penetrationRow(body[c->m_solverBodyIdA], body[c->m_solverBodyIdB], *c)));
    if (residual <= info.m_leastSquaresResidualThreshold || iteration >= info.m_numIterations - 1) break;
  }
}

}  // namespace eg::detail
