// The solver's bodies: Bullet's convertBodies, initSolverBody and implicit
// gyroscopic impulse written out for the bodies islands hand the solver
// (moving rigid bodies), so the compiler sees them whole. Each is Bullet's
// own sequence of vector and matrix operations (its inline header
// arithmetic, in the same order), so every result is bit for bit Bullet's.
#include "engine/physics/bullet_world.h"
#include "engine/physics/contact_solver.h"

#include <cstring>

namespace eg::detail {

namespace {
// btRigidBody::getLocalInertia.
btVector3 localInertia(const btRigidBody& body) {
  const btVector3& inverse = body.getInvInertiaDiagLocal();
  return btVector3(inverse.x() != btScalar(0) ? btScalar(1) / inverse.x() : btScalar(0),
                   inverse.y() != btScalar(0) ? btScalar(1) / inverse.y() : btScalar(0),
                   inverse.z() != btScalar(0) ? btScalar(1) / inverse.z() : btScalar(0));
}

using lanes::dots;
using lanes::Lanes;

template <int a, int b, int c, int d>
Lanes pick(Lanes v) {
  return __builtin_shufflevector(v, v, a, b, c, d);
}

Lanes load(const btQuaternion& q) {
  Lanes l;
  std::memcpy(&l, &q[0], sizeof l);
  return l;
}

// x, y and z of quatRotate(r, v), that is (r * v) * r.inverse() (given as
// rInverse), each lane summed in the order btQuaternion's products sum it.
Lanes rotate(Lanes r, Lanes rInverse, Lanes v) {
  // r * v: r.w v + (r.y r.z r.x) (v.z v.x v.y) - (r.z r.x r.y) (v.y v.z v.x),
  // its w lane -r.x v.x - r.y v.y - r.z v.z: the first two terms negated.
  const Lanes negateW{1, 1, 1, -1};
  const Lanes t = pick<3, 3, 3, 0>(r) * negateW * pick<0, 1, 2, 0>(v) +
                  pick<1, 2, 0, 1>(r) * negateW * pick<2, 0, 1, 1>(v) - pick<2, 0, 1, 2>(r) * pick<1, 2, 0, 2>(v);
  // t * p: t.w p + t p.w + (t.y t.z t.x) (p.z p.x p.y) - (t.z t.x t.y) (p.y p.z p.x).
  const Lanes p = rInverse;
  return pick<3, 3, 3, 3>(t) * p + t * pick<3, 3, 3, 3>(p) + pick<1, 2, 0, 3>(t) * pick<2, 0, 1, 3>(p) -
         pick<2, 0, 1, 3>(t) * pick<1, 2, 0, 3>(p);
}

struct Matrix {
  Lanes row[3];
};

// btVector3::getSkewSymmetricMatrix.
Matrix skew(Lanes v) {
  return {{Lanes{0.f, -v[2], v[1], 0.f}, Lanes{v[2], 0.f, -v[0], 0.f}, Lanes{-v[1], v[0], 0.f, 0.f}}};
}

// btMatrix3x3's a * b: row i of the product is sum over k of a[i][k] b[k], in k's order.
Matrix times(const Matrix& a, const Matrix& b) {
  Matrix m;
  for (int i = 0; i < 3; ++i)
    m.row[i] = b.row[0] * lanes::splat(a.row[i][0]) + b.row[1] * lanes::splat(a.row[i][1]) +
               b.row[2] * lanes::splat(a.row[i][2]);
  return m;
}

Lanes times(const Matrix& m, Lanes v) { return dots(m.row[0] * v, m.row[1] * v, m.row[2] * v, v); }

// btMatrix3x3::solve33: Cramer's rule on the columns.
Lanes solve33(const Matrix& m, Lanes b) {
  const Lanes c1{m.row[0][0], m.row[1][0], m.row[2][0], 0.f};
  const Lanes c2{m.row[0][1], m.row[1][1], m.row[2][1], 0.f};
  const Lanes c3{m.row[0][2], m.row[1][2], m.row[2][2], 0.f};
  const Lanes c23 = lanes::cross(c2, c3);
  btScalar det = lanes::dot(c1, c23);
  if (btFabs(det) > SIMD_EPSILON) det = 1.0f / det;
  return lanes::splat(det) * dots(b * c23, c1 * lanes::cross(b, c3), c1 * lanes::cross(c2, b), b);
}

// The body's rotation as a quaternion. Our bodies' step prediction worked
// it out from the pose they still have (the same basis gives the same
// rotation, bit for bit): that one is taken.
btQuaternion rotationOf(const btRigidBody& body) {
  const btMatrix3x3& basis = body.getWorldTransform().getBasis();
  const PhysicsObject* o = PhysicsObject::of(&body);
  if (o && std::memcmp(&basis, &o->predictedFrom.getBasis(), sizeof basis) == 0) return o->predictedTurn;
  return body.getWorldTransform().getRotation();
}

// btRigidBody::computeGyroscopicImpulseImplicit_Body: one Newton step of the
// body's spin in its own frame, as a change of world angular velocity.
Lanes gyroscopicImpulse(const btRigidBody& body, btScalar step) {
  const btVector3 idl = localInertia(body);
  const Lanes omega1 = lanes::load(body.getAngularVelocity());
  const Lanes q = load(rotationOf(body));
  const Lanes qInverse = q * Lanes{-1, -1, -1, 1};
  Lanes omegab = rotate(qInverse, q, omega1);
  const Matrix inertia{{Lanes{idl.x(), 0, 0, 0}, Lanes{0, idl.y(), 0, 0}, Lanes{0, 0, idl.z(), 0}}};
  const Lanes ibo = times(inertia, omegab);
  const Lanes f = lanes::cross(omegab, ibo) * lanes::splat(step);
  const Matrix skew0 = skew(omegab);
  const Matrix skew1 = skew(ibo);  // of inertia * omegab, as ibo
  const Matrix product = times(skew0, inertia);
  Matrix jacobian;
  for (int i = 0; i < 3; ++i) jacobian.row[i] = inertia.row[i] + (product.row[i] - skew1.row[i]) * lanes::splat(step);
  omegab = omegab - solve33(jacobian, f);
  return rotate(q, qInverse, omegab) - omega1;
}

// btSequentialImpulseConstraintSolver::initSolverBody for a rigid body.
void setUpSolverBody(btSolverBody& s, btRigidBody& rb, btScalar timeStep) {
  s.internalGetDeltaLinearVelocity().setValue(0.f, 0.f, 0.f);
  s.internalGetDeltaAngularVelocity().setValue(0.f, 0.f, 0.f);
  s.internalGetPushVelocity().setValue(0.f, 0.f, 0.f);
  s.internalGetTurnVelocity().setValue(0.f, 0.f, 0.f);
  s.m_worldTransform = rb.getWorldTransform();
  s.internalSetInvMass(btVector3(rb.getInvMass(), rb.getInvMass(), rb.getInvMass()) * rb.getLinearFactor());
  s.m_originalBody = &rb;
  s.m_angularFactor = rb.getAngularFactor();
  s.m_linearFactor = rb.getLinearFactor();
  s.m_linearVelocity = rb.getLinearVelocity();
  s.m_angularVelocity = rb.getAngularVelocity();
  s.m_externalForceImpulse = rb.getTotalForce() * rb.getInvMass() * timeStep;
  s.m_externalTorqueImpulse = rb.getTotalTorque() * rb.getInvInertiaTensorWorld() * timeStep;
}

// Gyroscopic models other than the implicit one in the body's frame.
constexpr int kOtherGyroscopic = BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD;

bool anyOtherGyroscopic(btCollisionObject** bodies, int count) {
  for (int i = 0; i < count; ++i)
    if (const btRigidBody* rb = btRigidBody::upcast(bodies[i]); rb && (rb->getFlags() & kOtherGyroscopic)) return true;
  return false;
}
}  // namespace

void ContactSolver::convertBodies(btCollisionObject** bodies, int numBodies, const btContactSolverInfo& info) {
  if (anyOtherGyroscopic(bodies, numBodies))
    return btSequentialImpulseConstraintSolver::convertBodies(bodies, numBodies, info);
  for (int i = 0; i < numBodies; ++i) bodies[i]->setCompanionId(-1);
  m_tmpSolverBodyPool.reserve(numBodies + 1);
  m_tmpSolverBodyPool.resizeNoInitialize(0);
  const btScalar timeStep = info.m_timeStep;
  for (int i = 0; i < numBodies; ++i) {
    btRigidBody* rb = btRigidBody::upcast(bodies[i]);
    const bool moving = rb && rb->getInvMass();
    int id = bodies[i]->getCompanionId();
    if (moving && id < 0) {
      id = m_tmpSolverBodyPool.size();
      rb->setCompanionId(id);
      setUpSolverBody(m_tmpSolverBodyPool.expandNonInitializing(), *rb, timeStep);
    } else {
      // A repeat, or a static or kinematic object: Bullet's own look-up.
      id = getOrInitSolverBody(*bodies[i], timeStep);
    }
    if (moving && (rb->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY)) {
      btVector3& torque = m_tmpSolverBodyPool[id].m_externalTorqueImpulse;
      lanes::putXyz(torque, lanes::load(torque) + gyroscopicImpulse(*rb, timeStep));
    }
  }
}

btScalar ContactSolver::solveGroupCacheFriendlyFinish(btCollisionObject**, int, const btContactSolverInfo& info) {
  if (info.m_solverMode & SOLVER_USE_WARMSTARTING) writeBackContacts(0, m_tmpSolverContactConstraintPool.size(), info);
  writeBackJoints(0, m_tmpSolverNonContactConstraintPool.size(), info);
  // btSequentialImpulseConstraintSolver::writeBackBodies.
  for (int i = 0; i < m_tmpSolverBodyPool.size(); ++i) {
    btSolverBody& s = m_tmpSolverBodyPool[i];
    btRigidBody* body = s.m_originalBody;
    if (!body) continue;
    if (info.m_splitImpulse) s.writebackVelocityAndTransform(info.m_timeStep, info.m_splitImpulseTurnErp);
    else s.writebackVelocity();
    body->setLinearVelocity(s.m_linearVelocity + s.m_externalForceImpulse);
    body->setAngularVelocity(s.m_angularVelocity + s.m_externalTorqueImpulse);
    if (info.m_splitImpulse) body->setWorldTransform(s.m_worldTransform);
    body->setCompanionId(-1);
  }
  m_tmpSolverContactConstraintPool.resizeNoInitialize(0);
  m_tmpSolverNonContactConstraintPool.resizeNoInitialize(0);
  m_tmpSolverContactFrictionConstraintPool.resizeNoInitialize(0);
  m_tmpSolverContactRollingFrictionConstraintPool.resizeNoInitialize(0);
  m_tmpSolverBodyPool.resizeNoInitialize(0);
  return 0.f;
}

}  // namespace eg::detail
