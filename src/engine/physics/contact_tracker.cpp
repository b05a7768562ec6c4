// From Bullet's manifold notices to begin events, delivered after the step.
#include "engine/physics/contact_tracker.h"

#include <algorithm>

#include "engine/physics/bullet_world.h"
#include "engine/physics/rigid_body.h"

namespace eg::detail {

void ContactTracker::started(const btPersistentManifold& m, const PhysicsObject& a,
                             const PhysicsObject& b) {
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
  manifolds_[&m] = key;
  const auto [pair, fresh] = pairs_.try_emplace(key, 0);
  ++pair->second;
  if (fresh) begins_.push_back({key, low, high, a.trigger || b.trigger, lowIsBody0, &m, p});
}

void ContactTracker::ended(const btPersistentManifold& m) {
  const auto it = manifolds_.find(&m);
  if (it == manifolds_.end()) return;
  const Key key = it->second;
  manifolds_.erase(it);
  const auto pair = pairs_.find(key);
  if (pair != pairs_.end() && --pair->second <= 0) ended_.push_back(key);
}

void ContactTracker::forget(const Collider& c) {
  std::erase_if(pairs_, [&](const auto& p) { return p.first.low == c.serial_ || p.first.high == c.serial_; });
}

void ContactTracker::clear() {
  pairs_.clear();
  manifolds_.clear();
  begins_.clear();
  ended_.clear();
}

void ContactTracker::deliver() {
  if (!begins_.empty()) {
    std::vector<Begin> begins;
    begins.swap(begins_);
    std::sort(begins.begin(), begins.end(), [](const Begin& x, const Begin& y) { return x.key < y.key; });
    for (const Begin& b : begins) {
      if (!inWorld(*b.low) || !inWorld(*b.high)) continue;
      if (b.trigger) {
        notify(*b.low, *b.high, nullptr);
        notify(*b.high, *b.low, nullptr);
      } else {
        const Contact lowSide = contactFor(b, true);
        const Contact highSide = contactFor(b, false);
        notify(*b.low, *b.high, &lowSide);
        notify(*b.high, *b.low, &highSide);
      }
    }
  }
  for (const Key& key : ended_)
    if (const auto pair = pairs_.find(key); pair != pairs_.end() && pair->second <= 0) pairs_.erase(pair);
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
    const btVector3 n = onBody0 ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
    return ContactPoint{toVec3((p.m_positionWorldOnA + p.m_positionWorldOnB) * 0.5f), toVec3(n), p.getDistance()};
  };
  const auto live = manifolds_.find(b.manifold);
  if (live != manifolds_.end() && live->second == b.key && b.manifold->getNumContacts() > 0) {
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
      if (!inWorld(self) || !inWorld(other)) return;
      Component& c = *node.components()[i];
      if (!c.isActive() || !c.started()) continue;
      if (contact) c.onContactBegin(*contact);
      else c.onTriggerBegin(other);
    }
  };
  Node& own = self.node();
  callNode(own);
  if (RigidBody* body = self.owner_; body && &body->node() != &own) callNode(body->node());
}

}  // namespace eg::detail
