// Every body's pose, velocities, sleep state and sleep timer as bytes, so two
// worlds stepped by different code can be compared bit for bit.
#pragma once
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <vector>

namespace eg::test {

inline std::vector<unsigned char> bodyBytes(const btDiscreteDynamicsWorld& world) {
  std::vector<unsigned char> out;
  auto put = [&out](const void* p, size_t n) {
    out.insert(out.end(), static_cast<const unsigned char*>(p), static_cast<const unsigned char*>(p) + n);
  };
  for (int i = 0; i < world.getNumCollisionObjects(); ++i) {
    const btRigidBody* body = btRigidBody::upcast(world.getCollisionObjectArray()[i]);
    put(&body->getWorldTransform(), sizeof(btTransform));
    put(&body->getLinearVelocity(), 3 * sizeof(btScalar));
    put(&body->getAngularVelocity(), 3 * sizeof(btScalar));
    const int activation = body->getActivationState();
    const btScalar asleepFor = body->getDeactivationTime();
    put(&activation, sizeof activation);
    put(&asleepFor, sizeof asleepFor);
  }
  return out;
}

}  // namespace eg::test
