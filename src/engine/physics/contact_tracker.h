// Internal to the physics layer: turns Bullet's manifold start and end
// notices into begin events. A pair of colliders touches while at least one
// manifold between them has points; it begins when the first such manifold
// starts. Ends are settled only after a step, so a pair whose manifolds are
// rebuilt between steps (a body's shape changed) stays one contact. Begins
// are queued during the step and delivered after it, sorted by the pair's
// collider serials, so the order never depends on memory addresses.
// Its tables are sorted vectors that keep their room, so a step of contacts
// starting and ending allocates nothing.
#pragma once
#include <btBulletCollisionCommon.h>

#include <compare>
#include <cstdint>
#include <vector>

#include "engine/physics/contact.h"

namespace eg::detail {

struct PhysicsObject;

class ContactTracker {
public:
  // From Bullet: manifold `m` between objects a (its body 0) and b got its first point.
  void started(btPersistentManifold& m, PhysicsObject& a, PhysicsObject& b);
  // From Bullet: manifold `m` lost its last point or is going away.
  void ended(const btPersistentManifold& m);
  // Forgets the contact points of `object`, whose shape changed size: they
  // are kept in its old local frame. The pairs stay and find new points.
  void clearPointsOf(const btCollisionObject& object);
  // `c` left the world: its pairs end now; queued begins for it are dropped.
  void forget(const Collider& c);
  // Everything goes (the Bullet world is being torn down, and every
  // object of ours with it).
  void clear();
  // Puts in `out` every manifold with points that `o` is on.
  void manifoldsTouching(const PhysicsObject& o, std::vector<btPersistentManifold*>& out) const;
  // Room for `pairs` touching pairs (and as many manifolds and events).
  void reserve(std::size_t pairs);
  // After a step: delivers the step's begins, then drops pairs that ended.
  void deliver();

private:
  struct Key {
    uint64_t low, high;  // collider serials, low first
    auto operator<=>(const Key&) const = default;
  };
  struct Pair {
    Key key;
    int manifolds;  // live manifolds with points
  };
  struct Manifold {
    const btPersistentManifold* manifold;
    Key key;
  };
  struct Begin {
    Key key;
    Collider* low;
    Collider* high;
    bool trigger;
    bool lowIsBody0;  // which manifold side `low` is on
    const btPersistentManifold* manifold;
    btManifoldPoint first;  // in case the manifold is gone by delivery
  };
  Contact contactFor(const Begin& b, bool lowSide) const;
  static bool inWorld(const Collider& c);
  // Calls the components of `self`'s node, then of its body's node when that
  // is another node; stops as soon as either collider leaves the world.
  static void notify(Collider& self, Collider& other, const Contact* contact);

  // Lookups in the sorted tables (end() when absent).
  std::vector<Pair>::iterator findPair(const Key& key);
  std::vector<Manifold>::iterator findManifold(const btPersistentManifold* m);
  std::vector<Manifold>::const_iterator findManifold(const btPersistentManifold* m) const;

  std::vector<Pair> pairs_;          // touching pairs, by key
  std::vector<Manifold> manifolds_;  // the manifolds behind them, by address
  std::vector<Begin> begins_;
  std::vector<Begin> delivering_;  // begins_ of the step being delivered
  std::vector<Key> ended_;
  // Every manifold of the world with points, on a list of each of its two
  // objects (side 0: its body 0's), so what one object touches is found
  // without a search: the dispatcher's list also holds every pair apart.
  // A manifold's slot (+ 1) is kept in its spare companion id, which
  // Bullet's own pipeline never reads and a new manifold starts at 0.
  struct Touch {
    btPersistentManifold* manifold;
    PhysicsObject* objects[2];
    int next[2];
    int prev[2];
  };
  int slotOf(const btPersistentManifold& m) const;
  void link(btPersistentManifold& m, PhysicsObject& a, PhysicsObject& b);
  void unlink(int slot);
  std::vector<Touch> touches_;
  int freeTouch_ = -1;  // first free slot, chained through next[0]
  std::vector<btPersistentManifold*> clearing_;
};

}  // namespace eg::detail
