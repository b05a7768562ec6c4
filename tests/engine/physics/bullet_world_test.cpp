// Our Bullet world's own arithmetic gives Bullet's results bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "engine/physics/bullet_world.h"

using namespace eg::detail;

namespace {
bool sameBits(const btTransform& a, const btTransform& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

// Turns slow enough for the series, ordinary ones, and ones past Bullet's
// limit on a step's turn; no motion at all; every step length we use.
TEST(IntegratePose, StepsAPoseAsBulletsBodyDoes) {
  std::mt19937 random(7);
  auto number = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  auto vector = [&](float range) {
    return btVector3(number(-range, range), number(-range, range), number(-range, range));
  };
  btBoxShape shape(btVector3(0.5f, 0.5f, 0.5f));
  btRigidBody body(1, nullptr, &shape, btVector3(0.2f, 0.2f, 0.2f));
  const float turnSpeeds[] = {0, 1e-5f, 5e-4f, 0.5f, 8, 60, 900};
  const float steps[] = {1.0f / 60, 1.0f / 120, 0.37f / 60};
  for (int i = 0; i < 400; ++i) {
    btQuaternion q(number(-1, 1), number(-1, 1), number(-1, 1), number(-1, 1));
    q = i == 0 ? btQuaternion::getIdentity() : q.normalized();
    const btTransform from(q, vector(40));
    const btVector3 v = i % 5 == 0 ? btVector3(0, 0, 0) : vector(30);
    const btVector3 w = vector(1).normalized() * turnSpeeds[i % std::size(turnSpeeds)];
    const float dt = steps[i % std::size(steps)];
    body.setWorldTransform(from);
    body.setLinearVelocity(v);
    body.setAngularVelocity(w);
    btTransform bullets;
    body.predictIntegratedTransform(dt, bullets);
    btQuaternion turn;
    from.getBasis().getRotation(turn);
    btTransform ours;
    integratePose(from, turn, v, w, dt, ours);
    EXPECT_TRUE(sameBits(ours, bullets)) << "case " << i;
  }
}
