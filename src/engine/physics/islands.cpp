// Bullet's island walk, from the islands our IslandManager kept to the
// solver's batches: the same islands put to sleep or woken, the same
// manifolds sorted by island with Bullet's own quicksort (so those of one
// island keep Bullet's order, which is the solver's row order), and the
// same batches. What ours leaves out is Bullet's bookkeeping around it: a
// second array of the island's bodies per island, a search of the joints
// per island (our worlds have none: with joints, Bullet's walk runs), and
// the island of each manifold looked up twice per comparison.
#include "engine/physics/bullet_world.h"

namespace eg::detail {

namespace {
// btUnionFindElementSortPredicate and btPersistentManifoldSortPredicate:
// by island, and nothing else, so quickSort moves things as Bullet's does.
struct ByIsland {
  bool operator()(const btElement& a, const btElement& b) const { return a.m_id < b.m_id; }
  template <class T>
  bool operator()(const T& a, const T& b) const {
    return a.island < b.island;
  }
};

// Bullet's getIslandId: the first body's island, or else the second's.
int islandOf(const btPersistentManifold& m) {
  const int first = m.getBody0()->getIslandTag();
  return first >= 0 ? first : m.getBody1()->getIslandTag();
}

bool keepsAwake(int state) { return state == ACTIVE_TAG || state == DISABLE_DEACTIVATION; }
}  // namespace

void IslandManager::sortIslands() {
  // btUnionFind::sortIslands, on our copy: each element's island root, then sorted by it.
  btUnionFind& islands = getUnionFind();
  const int count = islands.getNumElements();
  sorted_.resizeNoInitialize(count);
  for (int e = 0; e < count; ++e) {
    btElement element = islands.getElement(e);
    element.m_id = islands.find(e);
    sorted_[e] = element;
  }
  sorted_.quickSort(ByIsland());
  ranges_.clear();
  for (int start = 0, end; start < count; start = end) {
    for (end = start + 1; end < count && sorted_[end].m_id == sorted_[start].m_id; ++end) {
    }
    ranges_.push_back({start, end});
  }
}

void IslandManager::settleIslands(btCollisionObjectArray& objects) {
  // An island with nothing awake sleeps whole; in any other, the sleepers wake to wait again.
  for (const Range& range : ranges_) {
    const int island = sorted_[range.start].m_id;
    bool allSleeping = true;
    for (int e = range.start; e < range.end && allSleeping; ++e) {
      const btCollisionObject& o = *objects[sorted_[e].m_sz];
      if (o.getIslandTag() == island && keepsAwake(o.getActivationState())) allSleeping = false;
    }
    for (int e = range.start; e < range.end; ++e) {
      btCollisionObject& o = *objects[sorted_[e].m_sz];
      if (o.getIslandTag() != island) continue;
      if (allSleeping) {
        o.setActivationState(ISLAND_SLEEPING);
      } else if (o.getActivationState() == ISLAND_SLEEPING) {
        o.setActivationState(WANTS_DEACTIVATION);
        o.setDeactivationTime(0.f);
      }
    }
  }
}

void IslandManager::gatherManifolds(btDispatcher& dispatcher) {
  // Every manifold touching something awake, in the dispatcher's order;
  // kinematic bodies wake what they touch as they are met, as in Bullet.
  manifolds_.resizeNoInitialize(0);
  const int count = dispatcher.getNumManifolds();
  btPersistentManifold** all = dispatcher.getInternalManifoldPointer();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = all[i];
    auto* a = const_cast<btCollisionObject*>(m->getBody0());
    auto* b = const_cast<btCollisionObject*>(m->getBody1());
    if (a->getActivationState() == ISLAND_SLEEPING && b->getActivationState() == ISLAND_SLEEPING) continue;
    if (a->isKinematicObject() && a->getActivationState() != ISLAND_SLEEPING && a->hasContactResponse()) b->activate();
    if (b->isKinematicObject() && b->getActivationState() != ISLAND_SLEEPING && b->hasContactResponse()) a->activate();
    if (dispatcher.needsResponse(a, b)) manifolds_.push_back({islandOf(*m), m});
  }
  manifolds_.quickSort(ByIsland());
}

void IslandManager::solveIslands(btCollisionWorld& world, btConstraintSolver& solver, const btContactSolverInfo& info,
                                 btIDebugDraw* debug) {
  btCollisionObjectArray& objects = world.getCollisionObjectArray();
  btDispatcher& dispatcher = *world.getDispatcher();
  sortIslands();
  settleIslands(objects);
  gatherManifolds(dispatcher);
  // Islands with something awake go to the solver with their manifolds,
  // gathered into batches of more than the solver's batch size.
  batchBodies_.clear();
  batchManifolds_.clear();
  const auto solve = [&] {
    solver.solveGroup(batchBodies_.empty() ? nullptr : batchBodies_.data(), static_cast<int>(batchBodies_.size()),
                      batchManifolds_.empty() ? nullptr : batchManifolds_.data(),
                      static_cast<int>(batchManifolds_.size()), nullptr, 0, info, debug, &dispatcher);
    batchBodies_.clear();
    batchManifolds_.clear();
  };
  const int manifoldCount = manifolds_.size();
  int nextManifold = 0;
  for (const Range& range : ranges_) {
    const int island = sorted_[range.start].m_id;
    const size_t firstBody = batchBodies_.size();
    bool sleeping = true;
    for (int e = range.start; e < range.end; ++e) {
      btCollisionObject* o = objects[sorted_[e].m_sz];
      batchBodies_.push_back(o);
      if (o->isActive()) sleeping = false;
    }
    // Bullet only looks for an island's manifolds where the last island's
    // ended: manifolds of no island, sorted first, hold the rest back.
    int end = nextManifold;
    if (nextManifold < manifoldCount && manifolds_[nextManifold].island == island)
      for (end = nextManifold + 1; end < manifoldCount && manifolds_[end].island == island; ++end) {
      }
    if (sleeping) {
      batchBodies_.resize(firstBody);
    } else {
      for (int i = nextManifold; i < end; ++i) batchManifolds_.push_back(manifolds_[i].manifold);
      if (info.m_minimumSolverBatchSize <= 1 ||
          static_cast<int>(batchManifolds_.size()) > info.m_minimumSolverBatchSize)
        solve();
    }
    nextManifold = end;
  }
  solve();  // the last batch, as Bullet's, even when empty
}

void DragWorld::solveConstraints(btContactSolverInfo& info) {
  if (getNumConstraints() > 0 || !m_islandManager->getSplitIslands() ||
      getDispatchInfo().m_deterministicOverlappingPairs)
    return btDiscreteDynamicsWorld::solveConstraints(info);
  m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
  static_cast<IslandManager*>(m_islandManager)->solveIslands(*this, *m_constraintSolver, info, getDebugDrawer());
  m_constraintSolver->allSolved(info, getDebugDrawer());
}

}  // namespace eg::detail
