// Internal to the physics layer: Bullet's sequential impulse solver with its
// hot parts written out. Debian's Bullet is built without SIMD; its row loop
// pays two calls a row (a wrapper, then the kernel through a pointer), and
// its set-up a call per row. Ours builds and solves the same rows in the same
// order with the same float operations, four lanes at a time where Bullet
// works on x, y and z, so every result is bit for bit Bullet's own.
#pragma once
#include <btBulletDynamicsCommon.h>

#include "engine/physics/float_lanes.h"

namespace eg::detail {

// Bullet's row kernels: a contact's normal row (impulse at least its lower
// limit), a row held between its limits (friction), and a contact's
// penetration row of the split impulse. Each returns the row's residual.
btScalar solveContactRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row);
btScalar solveFrictionRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row);
btScalar solvePenetrationRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row);

// For islands of contacts only, without a random row order and without
// interleaving contacts with friction (our worlds' settings), the passes run
// our loops, and plain contacts get their rows from our set-up; anything
// else is Bullet's own. Its step lists are sized up front for a crowded
// level, so a busier moment than any before in the scene does not grow them
// in play.
class ContactSolver final : public btSequentialImpulseConstraintSolver {
public:
  ContactSolver();

protected:
  btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                btPersistentManifold** manifolds, int numManifolds, btTypedConstraint** constraints,
                                int numConstraints, const btContactSolverInfo& info, btIDebugDraw* debug) override;
  void solveGroupCacheFriendlySplitImpulseIterations(btCollisionObject** bodies, int numBodies,
                                                     btPersistentManifold** manifolds, int numManifolds,
                                                     btTypedConstraint** constraints, int numConstraints,
                                                     const btContactSolverInfo& info, btIDebugDraw* debug) override;

  void convertContacts(btPersistentManifold** manifolds, int count, const btContactSolverInfo& info) override;
  // Bullet's, with its per-body set-up and gyroscopic term inlined.
  void convertBodies(btCollisionObject** bodies, int numBodies, const btContactSolverInfo& info) override;

private:
  struct PointSide;
  struct RowSettings;
  // Whether our loops reproduce Bullet's for this solve.
  bool ownLoops(int numConstraints, const btContactSolverInfo& info) const;
  // Whether our set-up reproduces Bullet's for this manifold.
  bool ownSetup(const btPersistentManifold& manifold, const btContactSolverInfo& info) const;
  // A contact row and its friction row for each point of the manifold.
  void convertManifold(btPersistentManifold& manifold, const RowSettings& settings);
  void setUpContactRow(btSolverConstraint& row, const PointSide& a, const PointSide& b, btManifoldPoint& point,
                       const RowSettings& settings);
  static void setUpFrictionRow(btSolverConstraint& row, int idA, int idB, const PointSide& a, const PointSide& b,
                               lanes::Lanes axis, const btManifoldPoint& point, btScalar relaxation);
};

}  // namespace eg::detail
