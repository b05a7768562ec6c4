// From Bullet's manifold notices to begin events, delivered after the step.
#include "engine/physics/contact_tracker.h"

#include <algorithm>

#include "engine/physics/bullet_world.h"
#include "engine/physics/rigid_body.h"

namespace eg::detail {

namespace {
// Gives the first entry whose field is not below the value. When the value is absent, that is also
// where to insert it so the table stays sorted.
template <class Table, class Value, class Field>
auto lowerBound(Table& table, const Value& value, Field field) {
  return std::lower_bound(table.begin(), table.end(), value,
                          [&](const auto& entry, const Value& v) { return entry.*field < v; });
}
}  // namespace

std::vector<ContactTracker::Pair>::iterator ContactTracker::findPair(const Key& key) {
  const auto it = lowerBound(pairs_, key, &Pair::key);
  return it != pairs_.end() && it->key == key ? it : pairs_.end();
}

std::vector<ContactTracker::Manifold>::iterator ContactTracker::findManifold(const btPersistentManifold* m) {
  const auto it = lowerBound(manifolds_, m, &Manifold::manifold);
  return it != manifolds_.end() && it->manifold == m ? it : manifolds_.end();
}

std::vector<ContactTracker::Manifold>::const_iterator ContactTracker::findManifold(
    const btPersistentManifold* m) const {
  const auto it = lowerBound(manifolds_, m, &Manifold::manifold);
  return it != manifolds_.end() && it->manifold == m ? it : manifolds_.end();
}

// The id holds slot + 1, so an unlisted manifold's 0 becomes -1 and fails the range test.
// Comparing the address as well rejects an old id left in a manifold after clear() emptied the
// table.
int ContactTracker::slotOf(const btPersistentManifold& m) const {
  const int slot = m.m_companionIdA - 1;
  return slot >= 0 && slot < static_cast<int>(touches_.size()) && touches_[slot].manifold == &m ? slot : -1;
}

void ContactTracker::link(btPersistentManifold& m, PhysicsObject& a, PhysicsObject& b) {
  if (&a == &b) return;  // never paired: canTouch keeps an object from itself
  int slot = freeTouch_;
  if (slot >= 0) {
    freeTouch_ = touches_[slot].next[0];
  } else {
    slot = static_cast<int>(touches_.size());
    touches_.emplace_back();
  }
  // Taken only after emplace_back, which may move the slots.
  Touch& t = touches_[slot];
  t.manifold = &m;
  t.objects[0] = &a;
  t.objects[1] = &b;
  for (int side = 0; side < 2; ++side) {
    PhysicsObject& o = *t.objects[side];
    t.prev[side] = -1;
    // The new slot becomes the head of each object's list, so linking costs the same however many
    // contacts the object has.
    t.next[side] = o.touching;
    if (o.touching >= 0) {
      Touch& head = touches_[o.touching];
      // The object may be on either side of its neighbour's manifold, so the side is looked up in
      // each slot.
      head.prev[head.objects[0] == &o ? 0 : 1] = slot;
    }
    o.touching = slot;
  }
  m.m_companionIdA = slot + 1;
}

void ContactTracker::unlink(int slot) {
  Touch& t = touches_[slot];
  for (int side = 0; side < 2; ++side) {
    PhysicsObject& o = *t.objects[side];
    const int prev = t.prev[side], next = t.next[side];
    if (prev >= 0) {
      Touch& p = touches_[prev];
      p.next[p.objects[0] == &o ? 0 : 1] = next;
    } else {
      // No previous slot means this one was the head, so the object's list now starts at the next.
      o.touching = next;
    }
    if (next >= 0) {
      Touch& n = touches_[next];
      n.prev[n.objects[0] == &o ? 0 : 1] = prev;
    }
  }
  // The id has to be reset while the slot still knows its manifold; afterwards slotOf gives -1 for
  // it.
  t.manifold->m_companionIdA = 0;
  t.manifold = nullptr;
  t.next[0] = freeTouch_;
  freeTouch_ = slot;
}

void ContactTracker::manifoldsTouching(const PhysicsObject& o, std::vector<btPersistentManifold*>& out) const {
  out.clear();
  for (int slot = o.touching; slot >= 0;) {
    const Touch& t = touches_[slot];
    out.push_back(t.manifold);
    slot = t.next[t.objects[0] == &o ? 0 : 1];
  }
}

void ContactTracker::started(btPersistentManifold& m, PhysicsObject& a, PhysicsObject& b) {
  // Linking comes before the collider checks, so manifoldsTouching finds this manifold even when
  // the checks below return early.
  if (slotOf(m) < 0) link(m, a, b);
  // Bullet calls this right after adding the manifold's first point, whose
  // child indices tell which colliders of a compound met.
  const btManifoldPoint& p = m.getContactPoint(0);
  Collider* ca = a.colliderAt(p.m_index0);
  Collider* cb = b.colliderAt(p.m_index1);
  if (!ca || !cb || ca == cb) return;
  const bool lowIsBody0 = ca->serial_ < cb->serial_;
  Collider* low = lowIsBody0 ? ca : cb;
  Collider* high = lowIsBody0 ? cb : ca;
  const Key key{low->serial_, high->serial_};
  if (const auto known = findManifold(&m); known != manifolds_.end()) known->key = key;
  else manifolds_.insert(lowerBound(manifolds_, &m, &Manifold::manifold), {&m, key});
  auto pair = lowerBound(pairs_, key, &Pair::key);
  const bool fresh = pair == pairs_.end() || pair->key != key;
  // The search result doubles as the insertion point, and insert returns a valid iterator in case
  // the table moved.
  if (fresh) pair = pairs_.insert(pair, {key, 0});
  ++pair->manifolds;
  // A pair whose count fell to 0 since the last delivery is still in the table, so it isn't fresh
  // and gets no second begin. The point is copied because the manifold may not last until
  // delivery.
  if (fresh) begins_.push_back({key, low, high, a.trigger || b.trigger, lowIsBody0, &m, p});
}

void ContactTracker::ended(const btPersistentManifold& m) {
  // Done before the table lookup, since a manifold without two known colliders is linked but has
  // no entry there.
  if (const int slot = slotOf(m); slot >= 0) unlink(slot);
  const auto it = findManifold(&m);
  if (it == manifolds_.end()) return;
  const Key key = it->key;
  manifolds_.erase(it);
  const auto pair = findPair(key);
  // The pair may already be gone through forget. At 0 it is only queued, as another manifold may
  // still revive it before deliver settles the ends.
  if (pair != pairs_.end() && --pair->manifolds <= 0) ended_.push_back(key);
}

void ContactTracker::clearPointsOf(const btCollisionObject& object) {
  const PhysicsObject* o = PhysicsObject::of(&object);
  if (!o) return;
  // Clearing ends the manifold, which takes it off the lists: gather first.
  manifoldsTouching(*o, clearing_);
  for (btPersistentManifold* m : clearing_) m->clearManifold();
}

void ContactTracker::forget(const Collider& c) {
  // Looks at the whole table, because the serial may be the high half of a key, where the sort
  // order is no help. Manifold entries stay until ended removes them.
  std::erase_if(pairs_, [&](const Pair& p) { return p.key.low == c.serial_ || p.key.high == c.serial_; });
}

void ContactTracker::clear() {
  touches_.clear();
  freeTouch_ = -1;
  pairs_.clear();
  manifolds_.clear();
  begins_.clear();
  ended_.clear();
}

void ContactTracker::reserve(std::size_t pairs) {
  pairs_.reserve(pairs);
  manifolds_.reserve(pairs);
  begins_.reserve(pairs);
  delivering_.reserve(pairs);
  ended_.reserve(pairs);
  touches_.reserve(pairs);
  clearing_.reserve(pairs);
}

void ContactTracker::deliver() {
  if (!begins_.empty()) {
    // Callbacks may start contacts of their own: those wait in begins_.
    delivering_.swap(begins_);
    // Sorting by serial makes the callback order the same from run to run, whatever order Bullet
    // reported the manifolds in.
    std::sort(delivering_.begin(), delivering_.end(), [](const Begin& x, const Begin& y) { return x.key < y.key; });
    for (const Begin& b : delivering_) {
      // A callback earlier in this loop may have taken either collider out of the world.
      if (!inWorld(*b.low) || !inWorld(*b.high)) continue;
      if (b.trigger) {
        notify(*b.low, *b.high, nullptr);
        notify(*b.high, *b.low, nullptr);
      } else {
        // Both sides are built before either is told, so what the first callback does to the
        // manifold can't change what the second sees.
        const Contact lowSide = contactFor(b, true);
        const Contact highSide = contactFor(b, false);
        notify(*b.low, *b.high, &lowSide);
        notify(*b.high, *b.low, &highSide);
      }
    }
    delivering_.clear();
  }
  // Checks the count again, since a pair that ended and restarted is back at 1 and must stay. A
  // key queued twice does no harm: the second time its pair is not found.
  for (const Key& key : ended_)
    if (const auto pair = findPair(key); pair != pairs_.end() && pair->manifolds <= 0) pairs_.erase(pair);
  ended_.clear();
}

Contact ContactTracker::contactFor(const Begin& b, bool lowSide) const {
  Contact c;
  c.collider = lowSide ? b.low : b.high;
  c.otherCollider = lowSide ? b.high : b.low;
  c.otherBody = c.otherCollider->owner_;
  // Bullet's normal points from body 1 to body 0.
  const bool onBody0 = lowSide == b.lowIsBody0;
  auto point = [&](const btManifoldPoint& p) {
    // Turned so that the normal points towards the collider being told, on either side.
    const btVector3 n = onBody0 ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
    return ContactPoint{toVec3((p.m_positionWorldOnA + p.m_positionWorldOnB) * 0.5f), toVec3(n), p.getDistance()};
  };
  const auto live = findManifold(b.manifold);
  // The manifold is looked up by address before it is read, as it may have been freed since. The
  // key check catches an address now used for another pair; in both cases the saved first point
  // stands in.
  if (live != manifolds_.end() && live->key == b.key && b.manifold->getNumContacts() > 0) {
    c.pointCount = std::min(b.manifold->getNumContacts(), static_cast<int>(c.points.size()));
    for (int i = 0; i < c.pointCount; ++i) c.points[i] = point(b.manifold->getContactPoint(i));
  } else {
    c.pointCount = 1;
    c.points[0] = point(b.first);
  }
  return c;
}

bool ContactTracker::inWorld(const Collider& c) { return c.physics_ != nullptr; }

void ContactTracker::notify(Collider& self, Collider& other, const Contact* contact) {
  auto callNode = [&](Node& node) {
    // Index loop: a callback may add components to the node.
    for (std::size_t i = 0; i < node.components().size(); ++i) {
      // Tested before each component, because the callback just made may have removed a collider.
      if (!inWorld(self) || !inWorld(other)) return;
      Component& c = *node.components()[i];
      if (!c.isActive() || !c.started()) continue;
      if (contact) c.onContactBegin(*contact);
      else c.onTriggerBegin(other);
    }
  };
  Node& own = self.node();
  callNode(own);
  // A collider on a child node also reports to its body's node. The comparison keeps a shared node
  // from being called twice.
  if (RigidBody* body = self.owner_; body && &body->node() != &own) callNode(body->node());
}

}  // namespace eg::detail
