// What physics tells the game: the begin of a contact between two solid
// colliders (Component::onContactBegin), and a ray's first hit.
//
// A contact begins once per pair of colliders until they separate; both
// nodes' components hear of it, and for a child collider its body's node's
// components too. `collider` is always the receiving side's collider.
// Points are where the shapes met when the step began (Bullet detects
// contacts before it moves bodies). Boxes touch when they overlap; round
// and hull shapes may count as touching from up to 2 cm apart (Bullet's
// contact threshold), and a pair separates beyond that.
#pragma once
#include <array>

#include "engine/physics/collider.h"

namespace eg {

class RigidBody;

struct ContactPoint {
  Vec3 position{0};      // world position, midway between the two surfaces
  Vec3 normal{0, 1, 0};  // unit, from the other collider towards this one
  float separation = 0;  // negative while the shapes overlap
};

struct Contact {
  Collider* collider = nullptr;       // this side's collider
  Collider* otherCollider = nullptr;  // the collider it touched
  RigidBody* otherBody = nullptr;     // that collider's body, null when static
  int pointCount = 0;                 // 1 to 4
  std::array<ContactPoint, 4> points{};

  Collider& other() const { return *otherCollider; }
  Node& otherNode() const { return otherCollider->node(); }
  // The first point Bullet found for this pair.
  const ContactPoint& firstPoint() const { return points[0]; }
};

struct RaycastHit {
  Collider* collider = nullptr;
  RigidBody* body = nullptr;  // the collider's body, null when static
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;  // from the ray's origin
};

}  // namespace eg
