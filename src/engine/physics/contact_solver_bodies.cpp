// The solver's bodies: Bullet's convertBodies, initSolverBody and implicit
// gyroscopic impulse written out for the bodies islands hand the solver
// (moving rigid bodies), so the compiler sees them whole. Each is Bullet's
// own sequence of vector and matrix operations (its inline header
// arithmetic, in the same order), so every result is bit for bit Bullet's.
#include "engine/physics/contact_solver.h"

namespace eg::detail {

namespace {
// btRigidBody::getLocalInertia.
btVector3 localInertia(const btRigidBody& body) {
  const btVector3& inverse = body.getInvInertiaDiagLocal();
  return btVector3(inverse.x() != btScalar(0) ? btScalar(1) / inverse.x() : btScalar(0),
                   inverse.y() != btScalar(0) ? btScalar(1) / inverse.y() : btScalar(0),
                   inverse.z() != btScalar(0) ? btScalar(1) / inverse.z() : btScalar(0));
}

// btRigidBody::computeGyroscopicImpulseImplicit_Body: one Newton step of the
// body's spin in its own frame, as a change of world angular velocity.
btVector3 gyroscopicImpulse(const btRigidBody& body, btScalar step) {
  const btVector3 idl = localInertia(body);
  const btVector3 omega1 = body.getAngularVelocity();
  const btQuaternion q = body.getWorldTransform().getRotation();
  btVector3 omegab = quatRotate(q.inverse(), omega1);
  btMatrix3x3 inertia;
  inertia.setValue(idl.x(), 0, 0, 0, idl.y(), 0, 0, 0, idl.z());
  const btVector3 ibo = inertia * omegab;
  const btVector3 f = step * omegab.cross(ibo);
  btMatrix3x3 skew0;
  omegab.getSkewSymmetricMatrix(&skew0[0], &skew0[1], &skew0[2]);
  const btVector3 om = inertia * omegab;
  btMatrix3x3 skew1;
  om.getSkewSymmetricMatrix(&skew1[0], &skew1[1], &skew1[2]);
  const btMatrix3x3 jacobian = inertia + (skew0 * inertia - skew1) * step;
  omegab = omegab - jacobian.solve33(f);
  return quatRotate(q, omegab) - omega1;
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
    if (moving && (rb->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY))
      m_tmpSolverBodyPool[id].m_externalTorqueImpulse += gyroscopicImpulse(*rb, timeStep);
  }
}

}  // namespace eg::detail
