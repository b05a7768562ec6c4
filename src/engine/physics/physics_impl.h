// Internal to the physics layer: the machinery behind PhysicsSystem. It keeps
// the registered bodies and colliders, builds their Bullet objects lazily
// (creators set fields after Node::add), follows code moves into Bullet,
// steps, writes poses back and hands contacts to the tracker.
//
// Split by concern: physics_system.cpp (registration, stepping, raycasts),
// physics_build.cpp (Bullet objects from components), physics_sync.cpp
// (poses between nodes and Bullet).
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/bullet_world.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigid_body.h"

namespace eg::detail {

class Physics {
public:
  Physics(PhysicsSystem& owner, World& world);
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // The machinery of `world`'s physics system, or null.
  static Physics* of(const World& world);
  PhysicsSystem& owner() const { return owner_; }

  // ---- registration: components call these from onEnable and onDisable
  void add(RigidBody& b);
  void remove(RigidBody& b);
  void add(Collider& c);
  void remove(Collider& c);
  // Takes in the active bodies and colliders that the world already holds.
  void adoptExisting();
  // Builds and parks the bodies of objects created inactive, so their first
  // use in play costs no build.
  void parkInactiveBodies();
  // Room in every list for what play adds and removes, taken at scene load.
  void reserveForPlay();
  // A setting changed that needs a rebuild before the next step.
  void invalidate(Collider& c);
  void invalidate(RigidBody& b);
  // Mass, gravity and drag of a built body, applied in place.
  void applySettings(RigidBody& b);
  // Moves a built body's Bullet side to where its node is now.
  void teleport(RigidBody& b);
  // A parked body is going for good (its component is being destroyed).
  void discardParked(RigidBody& b);
  // A parked part changed or is going: its body's kept shape no longer
  // matches its parts, so the body rebuilds when it comes back.
  static void leaveKeptShape(Collider& c);

  // ---- running
  // Builds what is pending and takes in code moves (before steps and rays).
  void prepare();
  void step(float seconds);
  // Every Bullet object goes (scene change); registrations stay, rebuilt lazily.
  void teardown();
  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                    bool hitTriggers);
  int bodyCount() const;
  int awakeBodyCount() const;

private:
  // ---- physics_build.cpp
  struct BuiltShape;
  void ensureWorld();
  void markDirty(RigidBody& b);
  // Removes a collider's Bullet presence (own object, or its place in a body).
  void detach(Collider& c);
  RigidBody* findOwner(const Collider& c) const;
  void resolve(Collider& c);
  void rebuildDirty();
  void rebuildBody(RigidBody& b);
  // Pose, motion and activation from the component, as it enters the world.
  void placeInWorld(RigidBody& b);
  BuiltShape buildShape(RigidBody& b, PhysicsObject& o);
  // Parts that were disabled while the body stayed leave its shape.
  void dropParkedParts(RigidBody& b);
  // ---- parking: a disabled body and its parts stay built, out of play
  bool canPark(const RigidBody& b) const;
  void park(RigidBody& b);
  void unpark(RigidBody& b);
  // After enables: a body back without all its parts, or parts back
  // without their body, take the ordinary rebuild.
  void settleReturns();
  // Pools make their objects and switch them off before a step: such a body
  // is built and parked at the next prepare().
  void buildAndPark(RigidBody& b);
  void parkWaiting();
  void destroyBody(RigidBody& b);
  void setSweep(RigidBody& b, float smallestHalfExtent);
  void buildOwnObject(Collider& c);
  void destroyOwnObject(Collider& c);
  std::unique_ptr<ColliderState> takeSpareState();
  void setDragFactors(RigidBody& b) const;

  // ---- physics_sync.cpp
  void syncBodies();
  void syncColliders();
  // True when a code move changed what the collider's Bullet side must be.
  bool needsRebuild(const Collider& c) const;
  // A change of scale alone, followed in place; false when it needs a rebuild.
  bool rescaleInPlace(Collider& c);
  void placeOwnObject(Collider& c);
  void wakeTrigger(Collider& c);
  void sleepTriggers();
  void writeBack();
  void compact();

  PhysicsSystem& owner_;
  World& world_;
  std::unique_ptr<BulletWorld> bullet_;
  ContactTracker contacts_;
  std::vector<RigidBody*> bodies_;  // registered, by registration (null: removed)
  std::vector<Collider*> colliders_;
  std::vector<RigidBody*> dirtyBodies_;
  std::vector<Collider*> dirtyColliders_;
  std::vector<Collider*> wokenTriggers_;  // awake for the coming step only
  std::vector<RigidBody*> parked_;        // disabled bodies kept built
  std::vector<RigidBody*> returning_;     // unparked since the last prepare()
  std::vector<RigidBody*> toPark_;        // disabled before they were ever built
  // Reused each rebuild, so steady play allocates nothing.
  std::vector<Collider*> collidersToBuild_;
  std::vector<RigidBody*> bodiesToBuild_;
  std::vector<Collider*> collidersBelow_;
  std::vector<Collider*> partsToPark_;
  std::vector<RigidBody*> bodiesToPark_;
  std::vector<std::unique_ptr<btCollisionShape>> spareChildren_;  // a rebuilt compound's list
  std::vector<btScalar> massesScratch_;
  std::vector<std::unique_ptr<ColliderState>> spareStates_;  // of colliders that left the world
  bool holes_ = false;                                       // removed entries to compact
  bool rebuildAll_ = false;                                  // after a teardown: every registered one is dirty
  uint64_t layersVersion_ = 0;
  uint64_t seenChanges_ = 0;  // Node::changeCount() when last in step with nodes
  float stepSeconds_ = 0;     // the step the drag factors are for
};

// Where a collider with this centre sits in the world (no scale: Bullet
// transforms are rigid; the shape carries the scale).
btTransform colliderTransform(const Collider& c, Vec3 center);
// Logs and returns false when v is not finite.
bool checkFinite(Vec3 v, const Node& node, const char* what);

}  // namespace eg::detail
