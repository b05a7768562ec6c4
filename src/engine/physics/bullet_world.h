// Internal to the physics layer: the Bullet objects behind bodies and
// colliders, the Bullet world with our filtering and drag, and the engine's
// Bullet settings (shared with the benchmark's bare Bullet world so that the
// two compare like with like). Game code never includes this.
#pragma once
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/contact_solver.h"
#include "engine/physics/dbvt_broadphase.h"

namespace eg {
class Collider;
class RigidBody;
}  // namespace eg

namespace eg::detail {

class ContactTracker;
struct PhysicsObject;

// ---- conversions
inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 toVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat toQuat(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform toBt(Vec3 p, Quat q) { return btTransform(toBt(q), toBt(p)); }

// ---- the engine's Bullet settings
inline constexpr float kLinearSleepSpeed = 0.1f;    // m/s, for kTimeToSleep, before a body sleeps
inline constexpr float kAngularSleepSpeed = 0.15f;  // rad/s
// Seconds of simulated time a body stays that slow before it sleeps, and
// the solver's passes a step. Half a second is long enough for a toppled
// stack to finish falling, and sleeping then cuts a crowded level's contact
// work by about a third: at 2 s half the awake blocks lay still, waiting.
inline constexpr float kTimeToSleep = 0.5f;
inline constexpr int kSolverIterations = 10;
// A body counts as still while its velocities averaged over about
// kStillWindow are under the sleep speeds: a resting stack's solver jitter
// flickers over them step by step, but averages out. A single step faster
// than kStillJolt times the sleep speeds ends the wait at once, so a body
// that starts to fall or topple is never put to sleep by the average's lag.
inline constexpr float kStillWindow = 0.1f;  // s
inline constexpr float kStillJolt = 3.0f;
// Whether `body` (ours, `o`) counts as still: not moved by code since its
// last step, its recent velocities under its sleep speeds and no single
// step faster than kStillJolt times them.
bool stillByRecentMotion(const btRigidBody& body, const PhysicsObject& o);
// Gives a body the engine's sleep thresholds. Bullet's own continuous
// collision stays off: ours is DragWorld's sweep.
void configureBody(btRigidBody& body);
// Gravity, no bounds updates for objects that did not move, the solver's
// passes, and the time to sleep (Bullet keeps that one for the process).
void configureWorld(btDiscreteDynamicsWorld& world);

// What one Bullet collision object of ours stands for. Its user pointer
// points here; its user index is kObjectTag, so foreign objects are told apart.
struct PhysicsObject {
  static constexpr int kObjectTag = 0x45470001;
  static PhysicsObject* of(const btCollisionObject* o) {
    return o && o->getUserIndex() == kObjectTag ? static_cast<PhysicsObject*>(o->getUserPointer()) : nullptr;
  }
  void attach(btCollisionObject& o) {
    o.setUserIndex(kObjectTag);
    o.setUserPointer(this);
  }
  // The collider behind a contact or ray hit on child `index` (-1: no compound).
  Collider* colliderAt(int index) const {
    if (parts.empty()) return nullptr;
    if (index < 0) return parts.front();
    return index < static_cast<int>(parts.size()) ? parts[index] : nullptr;
  }

  ContactTracker* tracker = nullptr;
  RigidBody* body = nullptr;     // the body it simulates or rides with; null: static
  std::vector<Collider*> parts;  // colliders in its shape, in compound child order
  uint32_t layers = 0;           // one bit per layer of its parts
  uint32_t collidesWith = 0;     // the layers any part collides with
  bool trigger = false;
  bool dynamic = false;  // a dynamic body: pushes and is pushed
  // Velocity kept per step under drag: 1 / (1 + drag * dt).
  float linearKeep = 1.0f;
  float angularKeep = 1.0f;
  // Continuous collision: a step longer than sweepAfter is swept with a
  // ball of sweepRadius (0: never), and cut short at the first thing hit.
  float sweepAfter = 0;
  float sweepRadius = 0;
  float sweptFraction = 1;  // of this step's move, before the first hit
  // What this step's pose was predicted from, before the solver: a body the
  // solver left alone (a shot in free flight) ends the step at the pose
  // predicted, with no second integration.
  int predictedStep = 0;  // the world's step that prediction was for
  btTransform predictedFrom = btTransform::getIdentity();
  btQuaternion predictedTurn = btQuaternion::getIdentity();  // predictedFrom's rotation
  btVector3 predictedLinear{0, 0, 0};
  btVector3 predictedAngular{0, 0, 0};
  // A dynamic body's velocities averaged over about kStillWindow.
  btVector3 recentLinear{0, 0, 0};
  btVector3 recentAngular{0, 0, 0};
  bool movedByCode = false;  // a real move since its last step: not still, whatever its speeds
  // Contacts kept at rest: the pose its pairs were last worked out near,
  // the collision pass it last left that pose in, and the pass that looked.
  btTransform restPose = btTransform::getIdentity();
  int movedPass = 0;
  int checkedPass = 0;
  bool hasRestPose = false;  // false: leaves it at the next look (new, or a new shape)
  int touching = -1;         // its first manifold with points, in its tracker's list
  // Its shape's farthest point from the centre (Bullet's angular motion
  // disc), kept with the shape: the rest test needs it at every look.
  btScalar reach = 0;
};

// Bullet's step of a pose by velocities `v` and `w` over `dt` (its
// exponential map, btTransformUtil::integrateTransform, operation for
// operation), with the rotation of `from` given: a body integrated twice in
// a step from one pose works it out once.
void integratePose(const btTransform& from, const btQuaternion& fromTurn, const btVector3& v, const btVector3& w,
                   btScalar dt, btTransform& to);

// Whether two of our objects may touch at all: layers that collide, not two
// pieces of one body, not two static things, and something to solve or report.
bool canTouch(const PhysicsObject& a, const PhysicsObject& b);

// The Bullet side of a RigidBody while it is in the world.
struct BodyState {
  PhysicsObject object;
  std::unique_ptr<btRigidBody> rigidBody;
  std::unique_ptr<btCollisionShape> shape;                     // what the body collides with
  std::vector<std::unique_ptr<btCollisionShape>> childShapes;  // a compound's children
  btTransform centerOfMass = btTransform::getIdentity();       // body frame in node frame
  btTransform centerOfMassInverse = btTransform::getIdentity();
  bool offsetCenter = false;
  btVector3 unitInertia{0.1f, 0.1f, 0.1f};  // inertia at mass 1
  uint64_t syncedVersion = 0;               // node pose version Bullet agrees with
  bool awake = true;                        // awake after the last step
};

// A static or trigger collider's own Bullet object.
struct ColliderState {
  PhysicsObject object;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object3d;
  bool woken = false;  // a trigger awake for the coming step
};

// Our filter: canTouch for our objects, Bullet's group and mask for others.
class OverlapFilter final : public btOverlapFilterCallback {
public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Bullet's island bookkeeping numbers, unites, sorts and walks every
// non-static body each step, though it only ever acts on islands with
// something awake in them. Ours hands it only those: parked bodies (about
// half the bodies of a crowded level, pool members out of play) never join,
// and an island that sleeps whole, touching nothing awake, drops out before
// the walk. The islands that remain are the same, solved in the same order.
class IslandManager final : public btSimulationIslandManager {
public:
  IslandManager();
  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
  void storeIslandActivationState(btCollisionWorld* world) override;
  // Bullet's island walk and batching after the islands are stored:
  // islands asleep whole put to sleep, manifolds sorted by island, each
  // island with something awake solved in batches (islands.cpp).
  void solveIslands(btCollisionWorld& world, btConstraintSolver& solver, const btContactSolverInfo& info,
                    btIDebugDraw* debug);

private:
  // By union-find element, reused each step.
  std::vector<int> members_;        // its object's place in the world's list
  std::vector<char> touchesAwake_;  // paired with something awake that islands do not merge
  std::vector<int> root_;           // its island's root
  std::vector<int> kept_;           // its element after the sleeping islands drop out, or -1
  struct Range {
    int start, end;  // an island's elements in sorted_
  };
  struct IslandManifold {
    int island;  // as Bullet's manifold sort reads it
    btPersistentManifold* manifold;
  };
  void sortIslands();
  void settleIslands(btCollisionObjectArray& objects);
  void gatherManifolds(btDispatcher& dispatcher);
  // Reused each step by solveIslands.
  btAlignedObjectArray<btElement> sorted_;          // elements sorted by island, as Bullet sorts them
  std::vector<Range> ranges_;                       // each island's elements, in that order
  btAlignedObjectArray<IslandManifold> manifolds_;  // touching something awake, sorted by island
  std::vector<btCollisionObject*> batchBodies_;
  std::vector<btPersistentManifold*> batchManifolds_;
};

// btDiscreteDynamicsWorld with our drag, applied after the solver has added
// the step's forces and contacts and before positions are integrated, and
// our own continuous collision. Bullet's sweeps each step's path twice
// through the whole broadphase tree; ours sweeps it once, and only against
// the objects the broadphase already paired with the body (its bounds take
// in the step's move), in the pass that meets every pair anyway.
class DragWorld final : public btDiscreteDynamicsWorld {
public:
  // With our IslandManager in place of Bullet's.
  DragWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
            btCollisionConfiguration* configuration);
  void addRigidBody(btRigidBody* body) override;
  void addRigidBody(btRigidBody* body, int group, int mask) override;
  void removeRigidBody(btRigidBody* body) override;
  void removeCollisionObject(btCollisionObject* object) override;
  // Ends every pair and contact of an object that stays in the world.
  void dropContacts(btCollisionObject& object);
  // Bodies resting on something that leaves must not sleep on in the air.
  void wakeTouching(const btCollisionObject& object);
  // A parked body (switched off, DISABLE_SIMULATION) leaves the list of
  // moving bodies every step walks several times, and comes back when it is
  // unparked. Each walk treats its bodies one by one, so their order in the
  // list changes nothing.
  void park(btRigidBody& body);
  void unpark(btRigidBody& body);

  // The dispatcher's pair callback: Bullet's narrowphase, then the sweeps.
  // A pair whose objects both stayed within kRestDrift of where its contacts
  // were last worked out keeps those contacts, only brought up to date:
  // awake blocks lying still are half of a crowded level's awake blocks.
  static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
  static constexpr float kRestDrift = 0.001f;  // m, at any point of the object

protected:
  // Numbers each collision pass, for the contacts kept at rest.
  void performDiscreteCollisionDetection() override;
  void integrateTransforms(btScalar timeStep) override;
  // Bullet's own for awake bodies only, skipping its damping while that is 0
  // (ours is the drag above): multiplying by pow(1, dt) cost two powf per
  // body per step.
  void predictUnconstraintMotion(btScalar timeStep) override;
  // Bullet's would predict every awake body's step once more to find fast
  // movers of its own continuous collision, which no body of ours asks for.
  void createPredictiveContacts(btScalar timeStep) override;
  // Bullet's, with the island walk our IslandManager's (joints: Bullet's own).
  void solveConstraints(btContactSolverInfo& info) override;
  // Bullet's sleep bookkeeping with our test of stillness, passing over
  // parked bodies: all it would do for them is run a sleep timer that
  // unparking resets.
  void updateActivationState(btScalar timeStep) override;
  // Bullet's walks every collision object for the kinematic bodies; ours
  // keeps a list of them (a body's kind is set before it joins the world,
  // and changing it rebuilds the body).
  void saveKinematicState(btScalar timeStep) override;
  // No body of ours has a motion state: poses go back through the physics
  // system's write-back, so Bullet's walk would find nothing to do.
  void synchronizeMotionStates() override;

private:
  void noteKinematic(btRigidBody& body);
  std::vector<btRigidBody*> kinematic_;          // those of the moving bodies
  std::vector<btPersistentManifold*> touching_;  // reused by wakeTouching
  int passes_ = 0;
  int steps_ = 0;  // counted where each step predicts its motion
};

// Bullet's dispatcher walking the pairs itself: most pairs of a crowded
// level are asleep on both sides and leave at a glance, without the two
// virtual calls a pair Bullet's walk makes. The rest go to
// DragWorld::nearCallback in the pairs' order, as with Bullet's walk.
class PairDispatcher final : public btCollisionDispatcher {
public:
  using btCollisionDispatcher::btCollisionDispatcher;
  void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                 btDispatcher* dispatcher) override;
};

// One scene's Bullet world. Members die in reverse order: the world first,
// while the dispatcher and broadphase it cleans up with still exist.
struct BulletWorld {
  BulletWorld();
  // Bullet's pools of contact manifolds and collision algorithms, made (and
  // touched) whole with each world. Bullet's default of 4096 each is 4.4 MB;
  // the most crowded level peaks at about 1000 manifolds and 800 pairs, and
  // past a pool's end Bullet takes more from the engine's free lists, which
  // keep it for the next busy moment.
  static constexpr int kPoolSize = 1024;
  static btDefaultCollisionConstructionInfo poolSizes();
  btDefaultCollisionConfiguration configuration{poolSizes()};
  PairDispatcher dispatcher{&configuration};
  OverlapFilter filter;
  DbvtBroadphase broadphase;
  ContactSolver solver;
  DragWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

}  // namespace eg::detail
