// Bullet's two-tree broadphase with a faster pair search for moved proxies
// and long leaves for fast shots. Internal to the physics layer.
#pragma once
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <vector>

namespace eg::detail {

// Every step each awake body's bounds go through setAabb, and each that left
// its leaf's fat bounds searches both trees for the leaves it now overlaps.
// Bullet's search tests each node's box one axis at a time with a branch per
// comparison; ours tests all three axes at once and visits the nodes in
// Bullet's order, so the same pairs reach the pair cache in the same order.
// The one departure: a fast shot (a body with continuous collision) would
// leave its leaf every step, so its leaf reaches kStepsAhead steps along its
// path instead. What it pairs with early waits: its islands join, and its
// narrowphase starts, only once its step's own bounds (Bullet's one-step
// leaf) meet the other's, so it wakes nothing it does not come near.
class DbvtBroadphase final : public btDbvtBroadphase {
public:
  DbvtBroadphase();
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  // Hides Bullet's (not virtual): the same update without its shortcut for
  // bounds that still fit the leaf.
  void setAabbForceUpdate(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                          btDispatcher* dispatcher);

  // How far a fast shot's leaf reaches, in steps of its latest move: it is
  // put back in the tree and searched for pairs once in that many steps.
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
