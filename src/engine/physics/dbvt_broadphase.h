// Bullet's two-tree broadphase with a faster pair search for moved proxies.
// Internal to the physics layer.
#pragma once
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <vector>

namespace eg::detail {

// Every step each awake body's bounds go through setAabb, and each that left
// its leaf's fat bounds (every shot, every step) searches both trees for the
// leaves it now overlaps. Bullet's search tests each node's box one axis at
// a time with a branch per comparison; ours tests all three axes at once.
// Everything else is Bullet's own: the trees change as Bullet changes them,
// and the same pairs reach the pair cache in the same order, so the
// simulation is the same to the bit.
class DbvtBroadphase final : public btDbvtBroadphase {
public:
  DbvtBroadphase();
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  // Hides Bullet's (not virtual): the same update without its shortcut for
  // bounds that still fit the leaf.
  void setAabbForceUpdate(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                          btDispatcher* dispatcher);

  // A fast body's leaf reaches this many steps ahead along its path, so it
  // is not put back in the tree and searched for pairs every step.
  static constexpr float kStepsAhead = 8;
  // Whether the pair's objects overlap as their step's own bounds (a leaf
  // one step long, as Bullet's would be) and not only by a long leaf.
  static bool stepBoundsOverlap(const btBroadphasePair& pair) {
    return !(reachesAhead(*pair.m_pProxy0) || reachesAhead(*pair.m_pProxy1)) || reachingPairOverlaps(pair);
  }

private:
  // Bodies with continuous collision (the fast shots) reach ahead; the
  // body's swept ball radius says so (Bullet's own sweep is off).
  static bool reachesAhead(const btBroadphaseProxy& proxy) {
    const auto* o = static_cast<const btCollisionObject*>(proxy.m_clientObject);
    return o && o->getCcdSweptSphereRadius() > 0;
  }
  // Moves a far-reaching proxy's leaf once its bounds leave it.
  bool reachAhead(btDbvtProxy& proxy, btDbvtVolume& aabb, const btVector3& stepMove);
  static btDbvtVolume stepBounds(const btDbvtProxy& proxy);
  static bool reachingPairOverlaps(const btBroadphasePair& pair);
  // Files the proxy's new bounds under the current stage and, if its leaf
  // moved in the tree, pairs it with what it now overlaps.
  void finishUpdate(btDbvtProxy& proxy, const btVector3& aabbMin, const btVector3& aabbMax, bool leafMoved);
  // Adds a pair for each leaf of `tree` whose box overlaps the proxy's leaf,
  // in the order of Bullet's walk (depth first, second child first).
  void pairWithOverlapping(const btDbvt& tree, btDbvtProxy& proxy);

  std::vector<const btDbvtNode*> stack_;  // the walk's nodes to visit, kept between walks
};

}  // namespace eg::detail
