// Bullet's solver passes for contact islands: the same rows in the same
// order, each with Bullet's arithmetic (see float_lanes.h).
#include "engine/physics/contact_solver.h"

namespace eg::detail {

namespace {
using lanes::dots;
using lanes::Lanes;
using lanes::splat;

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

// One body of a row as the loops hold it: the velocities being solved, in
// registers while rows in a row act on the same pair (a manifold's points
// follow each other), and what scales the impulses it takes. Only x, y and
// z are ever read or written back.
template <class V>
struct Side {
  void load(btSolverBody& b) {
    body = &b;
    moves = b.m_originalBody != nullptr;
    linear = lanes::load(V::linear(b));
    angular = lanes::load(V::angular(b));
    invMass = lanes::load(b.m_invMass);
    linearFactor = lanes::load(b.m_linearFactor);
    angularFactor = lanes::load(b.m_angularFactor);
  }
  void store() const {
    if (!moves) return;
    lanes::putXyz(V::linear(*body), linear);
    lanes::putXyz(V::angular(*body), angular);
  }
  // btSolverBody::internalApplyImpulse: (normal * invMass) * impulse *
  // linearFactor and angular * (impulse * angularFactor), grouped as there.
  // Bodies without an original body (the static stand-in) take nothing.
  void push(const btVector3& normal, const btVector3& angularComponent, btScalar impulse) {
    if (!moves) return;
    const Lanes i = splat(impulse);
    linear += lanes::load(normal) * invMass * i * linearFactor;
    angular += lanes::load(angularComponent) * (i * angularFactor);
  }

  btSolverBody* body = nullptr;
  bool moves = false;
  Lanes linear{}, angular{}, invMass{}, linearFactor{}, angularFactor{};
};

// One projected Gauss-Seidel step on a row, up to applying it: the impulse
// that cancels the row's velocity error, clamped to its limits.
template <class V, bool kUpperLimit>
[[gnu::always_inline]] inline btScalar rowImpulse(const Side<V>& a, const Side<V>& b, const btSolverConstraint& c) {
  btScalar& applied = V::applied(c);
  btScalar delta = V::rhs(c) - applied * c.m_cfm;
  // n1.dvA + r1.wA and n2.dvB + r2.wB.
  const Lanes d = dots(lanes::load(c.m_contactNormal1) * a.linear, lanes::load(c.m_relpos1CrossNormal) * a.angular,
                       lanes::load(c.m_contactNormal2) * b.linear, lanes::load(c.m_relpos2CrossNormal) * b.angular);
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
  return delta;
}

btScalar residualOf(btScalar impulse, const btSolverConstraint& c) {
  return impulse * (1. / c.m_jacDiagABInv);  // in double, as Bullet's
}

// The pair of bodies the last rows acted on, held until a row acts on another.
template <class V>
class HeldPair {
public:
  ~HeldPair() { release(); }
  // Whether the pair is held now: a row of one body with itself is not.
  [[gnu::always_inline]] bool hold(btSolverBody& a, btSolverBody& b) {
    if (&a == a_.body && &b == b_.body) return true;
    release();
    if (&a == &b) return false;
    a_.load(a);
    b_.load(b);
    return true;
  }
  void release() {
    if (!a_.body) return;
    a_.store();
    b_.store();
    a_.body = b_.body = nullptr;
  }
  template <bool kUpperLimit>
  [[gnu::always_inline]] btScalar solve(const btSolverConstraint& c) {
    const btScalar impulse = rowImpulse<V, kUpperLimit>(a_, b_, c);
    a_.push(c.m_contactNormal1, c.m_angularComponentA, impulse);
    b_.push(c.m_contactNormal2, c.m_angularComponentB, impulse);
    return residualOf(impulse, c);
  }

private:
  Side<V> a_, b_;
};

// A row solved straight from and to memory; also right when both sides are
// one body (Bullet applies A's impulse, then B's on top of it).
template <class V, bool kUpperLimit>
btScalar solveAlone(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
  Side<V> sa, sb;
  sa.load(a);
  sb.load(b);
  const btScalar impulse = rowImpulse<V, kUpperLimit>(sa, sb, c);
  sa.push(c.m_contactNormal1, c.m_angularComponentA, impulse);
  sa.store();
  if (&a == &b) sb.load(b);
  sb.push(c.m_contactNormal2, c.m_angularComponentB, impulse);
  sb.store();
  return residualOf(impulse, c);
}

btScalar square(btScalar x) { return x * x; }
}  // namespace

btScalar solveContactRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row) {
  return solveAlone<Velocities, false>(a, b, row);
}

btScalar solveFrictionRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row) {
  return solveAlone<Velocities, true>(a, b, row);
}

btScalar solvePenetrationRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row) {
  // Only a contact deeper than the split threshold has a penetration to correct.
  if (!row.m_rhsPenetration) return residualOf(0.f, row);
  return solveAlone<PushVelocities, false>(a, b, row);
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

// Solves each row that `take` lets through (it may set the row's limits).
template <class V, bool kUpperLimit, class Take>
void solveRows(btSolverConstraint* first, int count, btSolverBody* body, btScalar& residual, Take take) {
  HeldPair<V> pair;
  for (btSolverConstraint* c = first; c != first + count; ++c) {
    if (!take(*c)) continue;
    btSolverBody& a = body[c->m_solverBodyIdA];
    btSolverBody& b = body[c->m_solverBodyIdB];
    const btScalar r = pair.hold(a, b) ? pair.template solve<kUpperLimit>(*c) : solveAlone<V, kUpperLimit>(a, b, *c);
    residual = btMax(residual, square(r));
  }
}

// Friction rows are held within friction times their contact's impulse
// (rolling friction also within its friction), and skipped while the
// contact pushes nothing.
template <bool kRolling>
void solveFriction(btSolverConstraint* first, int count, const btSolverConstraint* contacts, btSolverBody* body,
                   btScalar& residual) {
  solveRows<Velocities, true>(first, count, body, residual, [contacts](btSolverConstraint& f) {
    const btScalar total = contacts[f.m_frictionIndex].m_appliedImpulse;
    if (!(total > btScalar(0))) return false;
    btScalar magnitude = f.m_friction * total;
    if (kRolling && magnitude > f.m_friction) magnitude = f.m_friction;
    f.m_lowerLimit = -magnitude;
    f.m_upperLimit = magnitude;
    return true;
  });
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
  solveRows<Velocities, false>(contacts, m_tmpSolverContactConstraintPool.size(), body, residual,
                               [](const btSolverConstraint&) { return true; });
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
  btSolverConstraint* contacts = rows(m_tmpSolverContactConstraintPool);
  for (int iteration = 0; iteration < info.m_numIterations; ++iteration) {
    btScalar residual = 0.f;
    // A contact that is not deep enough to split adds its zero to the residual.
    solveRows<PushVelocities, false>(contacts, m_tmpSolverContactConstraintPool.size(), body, residual,
                                     [&residual](const btSolverConstraint& c) {
                                       if (c.m_rhsPenetration) return true;
                                       residual = btMax(residual, square(residualOf(0.f, c)));
                                       return false;
                                     });
    if (residual <= info.m_leastSquaresResidualThreshold || iteration >= info.m_numIterations - 1) break;
  }
}

}  // namespace eg::detail
