// The pair search walks the tree as Bullet's does; only the box test differs,
// and a comparison gives the same answer however it is computed.
#include "engine/physics/dbvt_broadphase.h"

#include "engine/physics/float_lanes.h"

namespace eg::detail {

namespace {
using lanes::LaneMask;
using lanes::Lanes;

// A box as lanes x, y, z; the fourth lane is whatever the vector holds.
struct Box {
  Lanes lo, hi;
};

// Bullet's Intersect: a.lo <= b.hi and a.hi >= b.lo on every axis, false
// where either is NaN. The fourth lane takes no part.
bool overlaps(const btDbvtVolume& node, const Box& box) {
  const LaneMask fits = (lanes::load(node.Mins()) <= box.hi) & (lanes::load(node.Maxs()) >= box.lo);
  return (fits[0] & fits[1] & fits[2]) != 0;
}

// Bullet's list of the proxies of one stage (its own helpers are private).
void unlink(btDbvtProxy& proxy, btDbvtProxy*& list) {
  if (proxy.links[0]) proxy.links[0]->links[1] = proxy.links[1];
  else list = proxy.links[1];
  if (proxy.links[1]) proxy.links[1]->links[0] = proxy.links[0];
}

void link(btDbvtProxy& proxy, btDbvtProxy*& list) {
  proxy.links[0] = nullptr;
  proxy.links[1] = list;
  if (list) list->links[0] = &proxy;
  list = &proxy;
}
}  // namespace

DbvtBroadphase::DbvtBroadphase() {
  stack_.resize(128);  // a walk needs the tree's depth and one more
}

// Bullet's setAabb (without the checks it compiles out).
void DbvtBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                             btDispatcher*) {
  btDbvtProxy& proxy = *static_cast<btDbvtProxy*>(absproxy);
  btDbvtVolume aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
  bool leafMoved = false;
  if (proxy.stage == STAGECOUNT) {  // from the fixed tree to the dynamic one
    m_sets[FIXED_SET].remove(proxy.leaf);
    proxy.leaf = m_sets[DYNAMIC_SET].insert(aabb, &proxy);
    leafMoved = true;
  } else {
    ++m_updates_call;
    if (Intersect(proxy.leaf->volume, aabb)) {  // moving: the leaf grows by a margin
      const btVector3 delta = aabbMin - proxy.m_aabbMin;
      btVector3 velocity(((proxy.m_aabbMax - proxy.m_aabbMin) / 2) * m_prediction);
      if (delta[0] < 0) velocity[0] = -velocity[0];
      if (delta[1] < 0) velocity[1] = -velocity[1];
      if (delta[2] < 0) velocity[2] = -velocity[2];
      leafMoved = reachesAhead(proxy) ? reachAhead(proxy, aabb, delta)
                                      : m_sets[DYNAMIC_SET].update(proxy.leaf, aabb, velocity, gDbvtMargin);
    } else {  // teleported
      m_sets[DYNAMIC_SET].update(proxy.leaf, aabb);
      leafMoved = true;
    }
    if (leafMoved) ++m_updates_done;
  }
  finishUpdate(proxy, aabbMin, aabbMax, leafMoved);
}

// Bullet's setAabbForceUpdate.
void DbvtBroadphase::setAabbForceUpdate(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                        btDispatcher*) {
  btDbvtProxy& proxy = *static_cast<btDbvtProxy*>(absproxy);
  btDbvtVolume aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
  if (proxy.stage == STAGECOUNT) {
    m_sets[FIXED_SET].remove(proxy.leaf);
    proxy.leaf = m_sets[DYNAMIC_SET].insert(aabb, &proxy);
  } else {
    ++m_updates_call;
    m_sets[DYNAMIC_SET].update(proxy.leaf, aabb);
    ++m_updates_done;
  }
  finishUpdate(proxy, aabbMin, aabbMax, true);
}

bool DbvtBroadphase::reachAhead(btDbvtProxy& proxy, btDbvtVolume& aabb, const btVector3& stepMove) {
  if (proxy.leaf->volume.Contain(aabb)) return false;
  aabb.Expand(btVector3(gDbvtMargin, gDbvtMargin, gDbvtMargin));
  aabb.SignedExpand(stepMove * kStepsAhead);
  m_sets[DYNAMIC_SET].update(proxy.leaf, aabb);
  return true;
}

bool DbvtBroadphase::reachingPairOverlaps(const btBroadphasePair& pair) {
  const auto& a = static_cast<const btDbvtProxy&>(*pair.m_pProxy0);
  const auto& b = static_cast<const btDbvtProxy&>(*pair.m_pProxy1);
  return Intersect(reachesAhead(a) ? stepBounds(a) : a.leaf->volume, reachesAhead(b) ? stepBounds(b) : b.leaf->volume);
}

btDbvtVolume DbvtBroadphase::stepBounds(const btDbvtProxy& proxy) {
  const btVector3 margin(gDbvtMargin, gDbvtMargin, gDbvtMargin);
  return btDbvtVolume::FromMM(proxy.m_aabbMin - margin, proxy.m_aabbMax + margin);
}

void DbvtBroadphase::finishUpdate(btDbvtProxy& proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                  bool leafMoved) {
  unlink(proxy, m_stageRoots[proxy.stage]);
  proxy.m_aabbMin = aabbMin;
  proxy.m_aabbMax = aabbMax;
  proxy.stage = m_stageCurrent;
  link(proxy, m_stageRoots[m_stageCurrent]);
  if (!leafMoved) return;
  m_needcleanup = true;
  if (m_deferedcollide) return;
  pairWithOverlapping(m_sets[FIXED_SET], proxy);
  pairWithOverlapping(m_sets[DYNAMIC_SET], proxy);
}

void DbvtBroadphase::pairWithOverlapping(const btDbvt& tree, btDbvtProxy& proxy) {
  const btDbvtNode* own = proxy.leaf;
  const Box box{lanes::load(own->volume.Mins()), lanes::load(own->volume.Maxs())};
  auto meets = [&](const btDbvtNode* node) { return node != own && overlaps(node->volume, box); };
  if (!tree.m_root || !meets(tree.m_root)) return;
  // The stack holds nodes already known to overlap. Both children of a node
  // are tested together, so their loads from memory overlap in time; they
  // are still visited in Bullet's order.
  size_t depth = 0;
  stack_[depth++] = tree.m_root;
  do {
    const btDbvtNode* node = stack_[--depth];
    if (node->isleaf()) {
      m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(node->data), &proxy);
      ++m_newpairs;
      continue;
    }
    const bool first = meets(node->childs[0]), second = meets(node->childs[1]);
    if (depth + 2 > stack_.size()) stack_.resize(2 * stack_.size());
    if (first) stack_[depth++] = node->childs[0];
    if (second) stack_[depth++] = node->childs[1];
  } while (depth > 0);
}

}  // namespace eg::detail
