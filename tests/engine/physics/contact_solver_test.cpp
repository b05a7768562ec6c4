// The contact solver gives Bullet's results bit for bit: row by row against
// Bullet's scalar kernels, and step by step in whole worlds.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "body_bytes.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/contact_solver.h"

using namespace eg::detail;

namespace {
// Bullet's own kernels: two have public getters, the split one is protected.
struct BulletKernels : btSequentialImpulseConstraintSolver {
  btSingleConstraintRowSolver penetration() const { return m_resolveSplitPenetrationImpulse; }
};

bool sameBits(const void* a, const void* b, size_t size) { return std::memcmp(a, b, size) == 0; }

struct RowCase {
  btSolverBody a, b;
  btSolverConstraint row;
};

class RandomRows {
public:
  explicit RandomRows(unsigned seed) : random_(seed) {}

  float number(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }
  // Every lane set, the fourth too: it must come through untouched.
  btVector3 vector(float range = 2) {
    btVector3 v(number(-range, range), number(-range, range), number(-range, range));
    v.m_floats[3] = number(-range, range);
    return v;
  }
  // A moving body, or one of zero inverse mass, or the static stand-in
  // (no original body: Bullet leaves its velocities alone).
  void body(btSolverBody& b, btRigidBody* original, bool zeroMass) {
    std::memset(static_cast<void*>(&b), 0, sizeof b);
    b.m_originalBody = original;
    const float invMass = zeroMass ? 0 : number(0.05f, 4);
    b.m_invMass = btVector3(invMass, invMass, invMass);
    b.m_linearFactor = number(0, 1) < 0.2f ? btVector3(1, 0, 1) : btVector3(1, 1, 1);
    b.m_angularFactor = vector(1);
    for (btVector3* v : {&b.m_deltaLinearVelocity, &b.m_deltaAngularVelocity, &b.m_pushVelocity, &b.m_turnVelocity})
      *v = vector();
  }
  void row(btSolverConstraint& c) {
    std::memset(static_cast<void*>(&c), 0, sizeof c);
    c.m_contactNormal1 = vector(1);
    c.m_contactNormal2 = -c.m_contactNormal1;
    c.m_relpos1CrossNormal = vector();
    c.m_relpos2CrossNormal = vector();
    c.m_angularComponentA = vector();
    c.m_angularComponentB = vector();
    c.m_jacDiagABInv = number(0.01f, 3);
    c.m_rhs = number(-3, 3);
    c.m_rhsPenetration = number(0, 1) < 0.3f ? 0 : number(-3, 3);
    c.m_cfm = number(0, 1) < 0.5f ? 0 : number(0, 0.1f);
    c.m_appliedImpulse = number(-1, 2);
    c.m_appliedPushImpulse = number(-1, 2);
    // Limits near the sums reached, so that rows clamp at either end as often as not.
    c.m_lowerLimit = number(-2, 1);
    c.m_upperLimit = c.m_lowerLimit + number(0, 3);
  }

private:
  std::mt19937 random_;
};
}  // namespace

TEST(ContactSolverTest, RowKernelsMatchBulletsBitForBit) {
  btSphereShape ball(1);
  btRigidBody original(1, nullptr, &ball);
  const BulletKernels bullet;
  struct Kernel {
    const char* name;
    btScalar (*ours)(btSolverBody&, btSolverBody&, const btSolverConstraint&);
    btSingleConstraintRowSolver bullets;
  };
  const Kernel kernels[] = {
      {"contact", solveContactRow, BulletKernels().getScalarConstraintRowSolverLowerLimit()},
      {"friction", solveFrictionRow, BulletKernels().getScalarConstraintRowSolverGeneric()},
      {"penetration", solvePenetrationRow, bullet.penetration()},
  };
  for (const Kernel& k : kernels) {
    RandomRows random(7);
    int clampedLow = 0, clampedHigh = 0;
    for (int i = 0; i < 3000; ++i) {
      RowCase theirs;
      // Pairs of every kind: moving with moving, with zero inverse mass, with
      // the static stand-in, and a body with itself.
      const int kind = i % 5;
      random.body(theirs.a, &original, kind == 3);
      random.body(theirs.b, kind == 2 ? nullptr : &original, kind == 1);
      random.row(theirs.row);
      RowCase ours = theirs;
      const bool itself = kind == 4;
      const btScalar theirResidual = k.bullets(theirs.a, itself ? theirs.a : theirs.b, theirs.row);
      const btScalar ourResidual = k.ours(ours.a, itself ? ours.a : ours.b, ours.row);
      ASSERT_TRUE(sameBits(&theirResidual, &ourResidual, sizeof ourResidual))
          << k.name << " row " << i << ": " << theirResidual << " vs " << ourResidual;
      ASSERT_TRUE(sameBits(&theirs, &ours, sizeof ours)) << k.name << " row " << i;
      const btScalar applied =
          k.ours == solvePenetrationRow ? ours.row.m_appliedPushImpulse : ours.row.m_appliedImpulse;
      clampedLow += applied == ours.row.m_lowerLimit;
      clampedHigh += applied == ours.row.m_upperLimit;
    }
    EXPECT_GT(clampedLow, 300) << k.name << ": rows held at the lower limit";
    if (k.ours == solveFrictionRow) {
      EXPECT_GT(clampedHigh, 300) << "rows held at the upper limit";
    }
  }
}

namespace {
// A bare Bullet world with the engine's settings and the given solver.
struct SolverWorld {
  explicit SolverWorld(std::unique_ptr<btConstraintSolver> s) : solver(std::move(s)) {
    world.setGravity(btVector3(0, -9.81f, 0));
    configureWorld(world);
  }
  ~SolverWorld() {
    for (int i = world.getNumConstraints() - 1; i >= 0; --i) world.removeConstraint(world.getConstraint(i));
    for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i) {
      btCollisionObject* o = world.getCollisionObjectArray()[i];
      world.removeCollisionObject(o);
      delete o;
    }
  }
  btRigidBody& add(btCollisionShape& shape, float mass, const btVector3& at, const btVector3& velocity = {0, 0, 0}) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape.calculateLocalInertia(mass, inertia);
    auto* body = new btRigidBody(mass, nullptr, &shape, inertia);
    body->setWorldTransform(btTransform(btQuaternion(btVector3(1, 2, 3).normalized(), at.x() * 0.3f), at));
    body->setLinearVelocity(velocity);
    body->setAngularVelocity(velocity.cross(btVector3(0, 1, 0)));
    configureBody(*body);
    world.addRigidBody(body);
    return *body;
  }

  void step() {
    btTransform t = slab->getWorldTransform();
    t.getOrigin() += btVector3(0.02f, 0, 0.01f);
    slab->setWorldTransform(t);
    world.stepSimulation(1.0f / 60, 0);
  }

  btRigidBody* slab = nullptr;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  std::unique_ptr<btConstraintSolver> solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, solver.get(), &configuration};
};

// A floor, a pile of boxes and balls, a wall of boxes and things thrown hard
// into them (deep penetrations take the split impulse), a box riding a
// kinematic slab, a ball with rolling friction, and optionally a jointed
// pair, whose island Bullet's own passes solve.
void build(SolverWorld& w, btCollisionShape& floor, btCollisionShape& box, btCollisionShape& ball, bool joint) {
  w.add(floor, 0, {0, -1, 0});
  for (int i = 0; i < 24; ++i)
    w.add(i % 3 ? box : ball, 1 + i % 4, btVector3(i % 4 - 1.5f, 0.5f + i / 4, i % 2 * 0.3f));
  for (int i = 0; i < 6; ++i) w.add(box, 2, btVector3(6, 0.5f + i, 0));
  w.add(ball, 5, {6, 3, -12}, {0, 0, 60});
  w.add(box, 3, {-1, 9, 0}, {0, -40, 0});
  // A kinematic slab sliding under a box: moving, of zero inverse mass.
  btRigidBody& slab = w.add(box, 0, {10, 0.5f, 0});
  slab.setCollisionFlags(slab.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  slab.setActivationState(DISABLE_DEACTIVATION);
  w.slab = &slab;
  w.add(box, 1, {10, 1.6f, 0});
  // A ball with rolling friction (Bullet's own set-up, our passes) rolling out.
  btRigidBody& roller = w.add(ball, 10, {-10, 0.5f, 4}, {3, 0, 0});
  roller.setRollingFriction(0.05f);
  roller.setSpinningFriction(0.05f);
  if (joint) {
    btRigidBody& a = w.add(box, 1, {-6, 4, 0});
    btRigidBody& b = w.add(box, 1, {-6, 2, 0});
    w.world.addConstraint(new btPoint2PointConstraint(a, b, btVector3(0, -1, 0), btVector3(0, 1, 0)));
  }
}

}  // namespace

TEST(ContactSolverTest, WorldsStepAsWithBulletsSolver) {
  for (const bool joint : {false, true}) {
    btBoxShape floor(btVector3(20, 1, 20)), box(btVector3(0.5f, 0.5f, 0.5f));
    btSphereShape ball(0.5f);
    SolverWorld theirs(std::make_unique<btSequentialImpulseConstraintSolver>());
    SolverWorld ours(std::make_unique<ContactSolver>());
    build(theirs, floor, box, ball, joint);
    build(ours, floor, box, ball, joint);
    for (int step = 0; step < 300; ++step) {
      theirs.step();
      ours.step();
      ASSERT_EQ(eg::test::bodyBytes(theirs.world), eg::test::bodyBytes(ours.world))
          << "step " << step << (joint ? " with a joint" : "");
    }
  }
}

namespace {
// Bodies spinning every way, shaped every way: flat, long, with a free axis
// (zero inverse inertia), some still, some with a spin along one axis only
// (zeros and negative zeros), under forces and torques.
struct SpinningBodies {
  SpinningBodies(unsigned seed, int count) {
    RandomRows random(seed);
    const btVector3 shapes[] = {{1, 1, 1}, {0.1f, 2, 2}, {3, 0.02f, 0.5f}, {0, 1, 1}, {1e-6f, 1e3f, 1}};
    for (int i = 0; i < count; ++i) {
      const btVector3 inertia = shapes[i % 5] * random.number(0.1f, 10);
      auto body = std::make_unique<btRigidBody>(random.number(0.1f, 20), nullptr, &shape, inertia);
      const btVector3 axis = random.vector(1) + btVector3(0.01f, 0, 0);
      body->setWorldTransform(btTransform(btQuaternion(axis.normalized(), random.number(-7, 7)), random.vector(5)));
      btVector3 spin = random.vector(i % 3 ? 30 : 0.01f);
      if (i % 7 == 0) spin = btVector3(0, -0.f, random.number(-5, 5));
      if (i % 11 == 0) spin = btVector3(-0.f, 0, 0);
      body->setAngularVelocity(spin);
      body->setLinearVelocity(random.vector());
      body->updateInertiaTensor();
      body->applyCentralForce(random.vector(50));
      body->applyTorque(random.vector(50));
      objects.push_back(body.get());
      bodies.push_back(std::move(body));
    }
  }
  btSphereShape shape{0.5f};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<btCollisionObject*> objects;
};
}  // namespace

// The solver's bodies take their forces and gyroscopic turn as with Bullet's
// set-up: a solve with nothing to solve leaves each body that and no more.
TEST(ContactSolverTest, BodiesTakeBulletsForcesAndGyroscopicTurn) {
  btContactSolverInfo info;
  info.m_timeStep = 1.0f / 60;
  SpinningBodies theirs(3, 400), ours(3, 400);
  btSequentialImpulseConstraintSolver bullet;
  ContactSolver solver;
  bullet.solveGroup(theirs.objects.data(), 400, nullptr, 0, nullptr, 0, info, nullptr, nullptr);
  solver.solveGroup(ours.objects.data(), 400, nullptr, 0, nullptr, 0, info, nullptr, nullptr);
  for (int i = 0; i < 400; ++i) {
    const btRigidBody& a = *theirs.bodies[i];
    const btRigidBody& b = *ours.bodies[i];
    EXPECT_TRUE(sameBits(&a.getAngularVelocity(), &b.getAngularVelocity(), sizeof(btVector3))) << "body " << i;
    EXPECT_TRUE(sameBits(&a.getLinearVelocity(), &b.getLinearVelocity(), sizeof(btVector3))) << "body " << i;
  }
}
