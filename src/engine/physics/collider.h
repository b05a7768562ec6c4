// Colliders: the shapes physics sees. Each sits at its node (offset by
// `center`, in the node's local space), is scaled by the node's world scale,
// and lies on its node's layer. A solid collider is part of the nearest body
// at or above its node (one compound shape per body) or, with no body above
// it, static. A trigger never pushes: it reports what starts to overlap it.
//
// Settings may change at any time; a change rebuilds the shape before the
// next step. Sizes that are zero, negative or not finite are logged and
// replaced by a tiny positive size, so Bullet never sees a degenerate shape.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"

class btCollisionShape;

namespace eg {

class RigidBody;
namespace detail {
class Physics;
class ContactTracker;
struct ColliderState;
}  // namespace detail

// The long axis of capsules, cylinders and cones.
enum class Axis { x, y, z };

class Collider : public Component {
public:
  ~Collider() override;

  Vec3 center() const { return center_; }
  void setCenter(Vec3 c);
  bool isTrigger() const { return trigger_; }
  void setTrigger(bool trigger);
  int layer() const { return node().layer(); }
  // The body this collider moves with (its own node's or the nearest above),
  // or null for a static collider.
  RigidBody* attachedRigidBody() const;

  void onEnable() override;
  void onDisable() override;

protected:
  Collider();
  // Subclasses call this when one of their dimensions changes.
  void shapeChanged();
  // Logs a bad dimension and returns the safe stand-in.
  // size x scale, or a tiny stand-in when that is not positive.
  float checkedSize(float size, float scale, const char* what) const;

private:
  friend class detail::Physics;
  friend class detail::ContactTracker;
  // The Bullet shape at this world scale (absolute values).
  virtual std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const = 0;
  // Brings `shape` (one of makeShape's) to this scale in place, by Bullet's
  // local scaling; false when this kind of shape must be made anew.
  virtual bool rescaleShape(btCollisionShape& shape, Vec3 scale) const;

  Vec3 center_{0};
  bool trigger_ = false;

  // ---- kept by the physics system
  detail::Physics* physics_ = nullptr;  // set while registered
  uint64_t serial_;
  std::size_t slot_ = 0;
  bool dirty_ = false;          // waiting to be (re)built
  bool parked_ = false;         // disabled, still a part of its owner's built shape
  RigidBody* owner_ = nullptr;  // the body it is part of or rides with
  int builtLayer_ = -1;
  Vec3 builtScale_{1};
  uint64_t syncedVersion_ = 0;  // node pose version last taken in
  Vec3 partPosition_{0};        // pose in its body's frame (solid parts)
  Quat partRotation_{1, 0, 0, 0};
  std::unique_ptr<detail::ColliderState> own_;  // its own object: static or trigger
};

class BoxCollider final : public Collider {
public:
  // Full extents along the node's local axes.
  Vec3 size() const { return size_; }
  void setSize(Vec3 size);

private:
  std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
  bool rescaleShape(btCollisionShape& shape, Vec3 scale) const override;
  Vec3 halfExtents(Vec3 scale) const;
  Vec3 size_{1};
};

class SphereCollider final : public Collider {
public:
  float radius() const { return radius_; }
  void setRadius(float r);

private:
  std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
  bool rescaleShape(btCollisionShape& shape, Vec3 scale) const override;
  float scaledRadius(Vec3 scale) const;
  float radius_ = 0.5f;
};

// Capsules, cylinders and cones share their dimensions: a radius, a height
// (end to end, a capsule's caps included) and the axis of that height.
class RoundCollider : public Collider {
public:
  float radius() const { return radius_; }
  void setRadius(float r);
  float height() const { return height_; }
  void setHeight(float h);
  Axis direction() const { return direction_; }
  void setDirection(Axis a);

protected:
  explicit RoundCollider(float height) : height_(height) {}
  // Radius and height at this scale, checked.
  float scaledRadius(Vec3 scale) const;
  float scaledHeight(Vec3 scale) const;

private:
  float radius_ = 0.5f;
  float height_;
  Axis direction_ = Axis::y;
};

class CapsuleCollider final : public RoundCollider {
public:
  CapsuleCollider() : RoundCollider(2.0f) {}

private:
  std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
};

class CylinderCollider final : public RoundCollider {
public:
  CylinderCollider() : RoundCollider(1.0f) {}

private:
  std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
  bool rescaleShape(btCollisionShape& shape, Vec3 scale) const override;
  Vec3 halfExtents(Vec3 scale) const;
};

// Its base is at centre - height / 2 along the axis, its tip at + height / 2.
class ConeCollider final : public RoundCollider {
public:
  ConeCollider() : RoundCollider(1.0f) {}

private:
  std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
};

// The convex hull of a point list (a mesh's vertices), in node-local space.
class MeshCollider final : public Collider {
public:
  const std::vector<Vec3>& points() const { return points_; }
  void setPoints(std::vector<Vec3> points);

private:
  std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
  std::vector<Vec3> points_;
};

}  // namespace eg
