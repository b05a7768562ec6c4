// Our island walk hands the solver what Bullet's does: the same batches of
// the same bodies and of the same manifolds in the same order, and the same
// islands put to sleep and woken, so worlds step bit for bit alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "body_bytes.h"
#include "engine/physics/bullet_world.h"

using namespace eg::detail;

namespace {
// Bullet's solver, noting each batch it is given: its bodies (as a set) and
// each manifold's two bodies (in order), by their place in the world.
struct RecordingSolver final : btSequentialImpulseConstraintSolver {
  btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                      btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
                      btIDebugDraw* debug, btDispatcher* dispatcher) override {
    std::vector<int> batch;
    for (int i = 0; i < numBodies; ++i) batch.push_back(bodies[i]->getWorldArrayIndex());
    std::sort(batch.begin(), batch.end());  // their order only numbers the solver's bodies
    batch.push_back(-1);
    for (int i = 0; i < numManifolds; ++i) {
      batch.push_back(manifolds[i]->getBody0()->getWorldArrayIndex());
      batch.push_back(manifolds[i]->getBody1()->getWorldArrayIndex());
    }
    batches.push_back(batch);
    return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds, constraints,
                                                           numConstraints, info, debug, dispatcher);
  }
  std::vector<std::vector<int>> batches;
};

struct WorldParts {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  DbvtBroadphase broadphase;
  RecordingSolver solver;
};

// A plain Bullet world with our IslandManager, walking the islands it
// stores Bullet's way or ours.
class IslandWorld final : WorldParts, public btDiscreteDynamicsWorld {
public:
  explicit IslandWorld(bool ours)
      : btDiscreteDynamicsWorld(&dispatcher, &broadphase, &solver, &configuration), ours_(ours) {
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = new (btAlignedAlloc(sizeof(IslandManager), 16)) IslandManager;
    configureWorld(*this);
  }
  ~IslandWorld() override {
    for (int i = getNumCollisionObjects() - 1; i >= 0; --i) {
      btCollisionObject* o = getCollisionObjectArray()[i];
      removeCollisionObject(o);
      delete o;
    }
  }
  void solveConstraints(btContactSolverInfo& info) override {
    if (!ours_) return btDiscreteDynamicsWorld::solveConstraints(info);
    static_cast<IslandManager*>(m_islandManager)->solveIslands(*this, *m_constraintSolver, info, nullptr);
  }
  std::vector<std::vector<int>>& batches() { return solver.batches; }

private:
  bool ours_;
};

// Piles of boxes and balls far enough apart to be islands of their own,
// some asleep from the start, some woken later by things thrown into
// them, one riding a kinematic slab; enough contacts that batches fill.
class Scene {
public:
  Scene(IslandWorld& world, unsigned seed) : world_(world), random_(seed) {
    add(floor_, 0, {0, -1, 0});
    for (int pile = 0; pile < 14; ++pile) {
      const btVector3 at(number(-30, 30), 0, number(-30, 30));
      const int height = 1 + pile % 6;
      for (int i = 0; i < 2 * height; ++i) {
        const btVector3 jitter(number(-0.1f, 0.1f), 0, number(-0.1f, 0.1f));
        btRigidBody& body = add(i % 3 ? static_cast<btCollisionShape&>(box_) : ball_, number(0.5f, 4),
                                at + btVector3(i % 2, 0.5f + i / 2, 0) + jitter);
        if (pile % 4 == 1) {  // asleep as a settled pile is: long still
          body.setActivationState(ISLAND_SLEEPING);
          body.setDeactivationTime(2);
        }
      }
      if (pile % 5 == 2) {
        btRigidBody& slab = add(box_, 0, at + btVector3(0, -0.45f, 3));
        slab.setCollisionFlags(slab.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        slab.setActivationState(DISABLE_DEACTIVATION);
        slabs_.push_back(&slab);
        add(box_, 1, at + btVector3(0, 0.6f, 3));
      }
    }
  }
  // Moves the slabs; every 40 steps throws a ball at a random pile. Late
  // on, a body resting on the floor is switched off with its contacts kept:
  // those belong to no island, and Bullet's walk then finds no island's.
  void step(int n) {
    if (n == 200) btRigidBody::upcast(world_.getCollisionObjectArray()[1])->forceActivationState(DISABLE_SIMULATION);
    for (btRigidBody* slab : slabs_) {
      btTransform t = slab->getWorldTransform();
      t.getOrigin() += btVector3(0.01f, 0, 0);
      slab->setWorldTransform(t);
    }
    if (n % 40 == 5) {
      btRigidBody& shot = add(ball_, 2, btVector3(number(-30, 30), 6, number(-30, 30)));
      shot.setLinearVelocity(btVector3(number(-5, 5), -20, number(-5, 5)));
    }
  }

private:
  float number(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }
  btRigidBody& add(btCollisionShape& shape, float mass, const btVector3& at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape.calculateLocalInertia(mass, inertia);
    auto* body = new btRigidBody(mass, nullptr, &shape, inertia);
    body->setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), number(-0.2f, 0.2f)), at));
    configureBody(*body);
    world_.addRigidBody(body);
    return *body;
  }

  IslandWorld& world_;
  std::mt19937 random_;
  btBoxShape floor_{btVector3(40, 1, 40)};
  btBoxShape box_{btVector3(0.5f, 0.5f, 0.5f)};
  btSphereShape ball_{0.5f};
  std::vector<btRigidBody*> slabs_;
};

}  // namespace

// Batches of Bullet's size (islands gathered until they pass 128 manifolds)
// and of one island each, on scenes of several seeds.
TEST(IslandsTest, SolverGetsBulletsBatchesAndWorldsStepAlike) {
  for (const int batchSize : {128, 1, 16})
    for (const unsigned seed : {1u, 2u}) {
      IslandWorld theirs(false), ours(true);
      theirs.getSolverInfo().m_minimumSolverBatchSize = batchSize;
      ours.getSolverInfo().m_minimumSolverBatchSize = batchSize;
      Scene theirScene(theirs, seed), ourScene(ours, seed);
      size_t batches = 0;
      for (int step = 0; step < 240; ++step) {
        theirScene.step(step);
        ourScene.step(step);
        theirs.stepSimulation(1.0f / 60, 0);
        ours.stepSimulation(1.0f / 60, 0);
        const std::string where = "batch size " + std::to_string(batchSize) + ", seed " + std::to_string(seed) +
                                  ", step " + std::to_string(step);
        ASSERT_EQ(theirs.batches(), ours.batches()) << where;
        ASSERT_EQ(eg::test::bodyBytes(theirs), eg::test::bodyBytes(ours)) << where;
        batches += ours.batches().size();
        theirs.batches().clear();
        ours.batches().clear();
      }
      // More than the final batch a step: islands were solved apart.
      EXPECT_GT(batches, 240u) << "batch size " << batchSize;
    }
}
