// Colliders: settings that rebuild the shape, and the Bullet shape of each kind.
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/text_format.h"
#include "engine/physics/physics_impl.h"

namespace eg {

namespace {
uint64_t nextColliderSerial = 1;

// The stand-in for a degenerate size: small enough to be harmless, large
// enough for Bullet's arithmetic.
constexpr float kMinSize = 0.001f;
// Bullet pads convex shapes by a margin. Boxes and cylinders keep it inside
// their extents, so it only has to stay below their half size; cones and
// hulls grow by it, so theirs is small.
constexpr float kInnerMargin = 0.04f;
constexpr float kOuterMargin = 0.01f;

float maxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

float component(Vec3 v, Axis a) { return a == Axis::x ? v.x : a == Axis::y ? v.y : v.z; }

// The largest scale across an axis: what a radius around it grows by.
float acrossScale(Vec3 s, Axis a) {
  switch (a) {
    case Axis::x: return maxAbs(s.y, s.z);
    case Axis::y: return maxAbs(s.x, s.z);
    case Axis::z: break;
  }
  return maxAbs(s.x, s.y);
}

template <class Shape>
std::unique_ptr<btCollisionShape> withInnerMargin(std::unique_ptr<Shape> shape, float smallestHalf) {
  shape->setMargin(std::min(kInnerMargin, 0.2f * smallestHalf));
  return shape;
}

// Boxes and cylinders: Bullet's local scaling keeps their full extents
// scaled and their margin as it is, so they follow as long as the margin
// still fits inside the new extents (a shape shrunk past it is made anew).
bool rescaleExtents(btCollisionShape& shape, Vec3 half) {
  auto& convex = static_cast<btConvexInternalShape&>(shape);
  const float margin = convex.getMargin();
  if (!(std::min({half.x, half.y, half.z}) > 2 * margin)) return false;
  const btVector3 unscaled =
      (convex.getImplicitShapeDimensions() + btVector3(margin, margin, margin)) / convex.getLocalScaling();
  convex.setLocalScaling(detail::toBt(half) / unscaled);
  return true;
}
}  // namespace

// ---------------------------------------------------------------- Collider
Collider::Collider() : serial_(nextColliderSerial++) {}

Collider::~Collider() { detail::Physics::leaveKeptShape(*this); }

bool Collider::rescaleShape(btCollisionShape&, Vec3) const { return false; }

void Collider::onEnable() {
  if (auto* p = detail::Physics::of(world())) p->add(*this);
}

void Collider::onDisable() {
  if (physics_) physics_->remove(*this);
}

void Collider::setCenter(Vec3 c) {
  if (!detail::checkFinite(c, node(), "collider centre")) return;
  center_ = c;
  shapeChanged();
}

void Collider::setTrigger(bool trigger) {
  if (trigger_ == trigger) return;
  trigger_ = trigger;
  shapeChanged();
}

RigidBody* Collider::attachedRigidBody() const {
  for (const Node* n = &node(); n; n = n->parent())
    for (const auto& c : n->components())
      if (auto* body = dynamic_cast<RigidBody*>(c.get()); body && body->isActive()) return body;
  return nullptr;
}

void Collider::shapeChanged() {
  if (physics_) physics_->invalidate(*this);
  else detail::Physics::leaveKeptShape(*this);
}

float Collider::checkedSize(float size, float scale, const char* what) const {
  const float value = size * scale;
  if (value > 0 && std::isfinite(value)) return value;
  // A node scaled to nothing (a pop-in tween starting at 0) is normal; only a
  // shape that is set up with no size is a content mistake worth a line.
  if (size > 0 && std::isfinite(size)) return kMinSize;
  log::warn("Physics: collider on " + node().name() + ": " + what + " " + formatFloat(value) +
            " is not a positive size; using " + formatFloat(kMinSize));
  return kMinSize;
}

// ---------------------------------------------------------------- shapes
void BoxCollider::setSize(Vec3 size) {
  size_ = size;
  shapeChanged();
}

Vec3 BoxCollider::halfExtents(Vec3 scale) const {
  return {checkedSize(size_.x, std::abs(scale.x), "box size x") / 2,
          checkedSize(size_.y, std::abs(scale.y), "box size y") / 2,
          checkedSize(size_.z, std::abs(scale.z), "box size z") / 2};
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(Vec3 scale) const {
  const Vec3 half = halfExtents(scale);
  return withInnerMargin(std::make_unique<btBoxShape>(detail::toBt(half)), std::min({half.x, half.y, half.z}));
}

bool BoxCollider::rescaleShape(btCollisionShape& shape, Vec3 scale) const {
  return rescaleExtents(shape, halfExtents(scale));
}

void SphereCollider::setRadius(float r) {
  radius_ = r;
  shapeChanged();
}

float SphereCollider::scaledRadius(Vec3 scale) const {
  const float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
  return checkedSize(radius_, s, "sphere radius");
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(Vec3 scale) const {
  return std::make_unique<btSphereShape>(scaledRadius(scale));
}

// A sphere's margin is its radius, so it scales with it: any size follows.
bool SphereCollider::rescaleShape(btCollisionShape& shape, Vec3 scale) const {
  auto& sphere = static_cast<btSphereShape&>(shape);
  const float unscaled = sphere.getRadius() / sphere.getLocalScaling().x();
  sphere.setLocalScaling(btVector3(1, 1, 1) * (scaledRadius(scale) / unscaled));
  return true;
}

void RoundCollider::setRadius(float r) {
  radius_ = r;
  shapeChanged();
}

void RoundCollider::setHeight(float h) {
  height_ = h;
  shapeChanged();
}

void RoundCollider::setDirection(Axis a) {
  direction_ = a;
  shapeChanged();
}

float RoundCollider::scaledRadius(Vec3 scale) const {
  return checkedSize(radius_, acrossScale(scale, direction_), "radius");
}

float RoundCollider::scaledHeight(Vec3 scale) const {
  return checkedSize(height_, std::abs(component(scale, direction_)), "height");
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(Vec3 scale) const {
  const float r = scaledRadius(scale);
  const float straight = std::max(0.0f, scaledHeight(scale) - 2 * r);  // between the caps
  switch (direction()) {
    case Axis::x: return std::make_unique<btCapsuleShapeX>(r, straight);
    case Axis::y: return std::make_unique<btCapsuleShape>(r, straight);
    case Axis::z: break;
  }
  return std::make_unique<btCapsuleShapeZ>(r, straight);
}

Vec3 CylinderCollider::halfExtents(Vec3 scale) const {
  const float r = scaledRadius(scale);
  const float half = scaledHeight(scale) / 2;
  switch (direction()) {
    case Axis::x: return {half, r, r};
    case Axis::y: return {r, half, r};
    case Axis::z: break;
  }
  return {r, r, half};
}

bool CylinderCollider::rescaleShape(btCollisionShape& shape, Vec3 scale) const {
  return rescaleExtents(shape, halfExtents(scale));
}

std::unique_ptr<btCollisionShape> CylinderCollider::makeShape(Vec3 scale) const {
  const Vec3 half = halfExtents(scale);
  const float smallest = std::min({half.x, half.y, half.z});
  switch (direction()) {
    case Axis::x: return withInnerMargin(std::make_unique<btCylinderShapeX>(detail::toBt(half)), smallest);
    case Axis::y: return withInnerMargin(std::make_unique<btCylinderShape>(detail::toBt(half)), smallest);
    case Axis::z: break;
  }
  return withInnerMargin(std::make_unique<btCylinderShapeZ>(detail::toBt(half)), smallest);
}

std::unique_ptr<btCollisionShape> ConeCollider::makeShape(Vec3 scale) const {
  const float r = scaledRadius(scale);
  const float h = scaledHeight(scale);
  std::unique_ptr<btConeShape> cone;
  switch (direction()) {
    case Axis::x: cone = std::make_unique<btConeShapeX>(r, h); break;
    case Axis::y: cone = std::make_unique<btConeShape>(r, h); break;
    case Axis::z: cone = std::make_unique<btConeShapeZ>(r, h); break;
  }
  cone->setMargin(std::min(kOuterMargin, 0.2f * std::min(r, h)));
  return cone;
}

void MeshCollider::setPoints(std::vector<Vec3> points) {
  points_ = std::move(points);
  shapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(Vec3 scale) const {
  auto hull = std::make_unique<btConvexHullShape>();
  for (const Vec3& p : points_)
    if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) hull->addPoint(detail::toBt(p * scale), false);
  if (hull->getNumPoints() == 0) {
    log::warn("Physics: mesh collider on " + node().name() + " has no finite points; using a point");
    hull->addPoint(btVector3(0, 0, 0), false);
  }
  hull->optimizeConvexHull();
  hull->setMargin(kOuterMargin);
  hull->recalcLocalAabb();
  return hull;
}

}  // namespace eg
