// Trails: points over time, drawn as a camera-facing ribbon.
#include "engine/render/trail.h"

#include <algorithm>

#include "engine/core/time.h"

namespace eg {

// Keeps a list of timed points behind a node and draws them as a ribbon. onFrame expires old
// points and adds new ones; collect builds two vertices per point and joins neighbours with
// triangles, without changing the list. Both measure age against game time, and the order from
// oldest to newest is what makes the ribbon run from tail to head.
Vec3 Trail::position(int index) const {
  return index >= 0 && index < positionCount() ? points_[index].position : Vec3{0};
}

void Trail::setPosition(int index, Vec3 position) {
  if (index >= 0 && index < positionCount()) points_[index].position = position;
}

// The points share one birth time, so they also expire together.
void Trail::setPositions(const std::vector<Vec3>& positions) {
  const double now = Time::time();
  points_.clear();
  for (const Vec3& p : positions) points_.push_back({p, now});
}

// Room for a trail's points when it is made, not bit by bit during play.
Trail::Trail() { points_.reserve(kReservedPoints); }

void Trail::onFrame() {
  const double now = Time::time();
  std::erase_if(points_, [&](const Point& p) { return now - p.born > time; });
  // Comes after the expiry, so a trail that stops emitting still fades out.
  if (!emitting) return;
  const Vec3 head = node().position();
  if (points_.empty() || glm::distance(points_.back().position, head) >= minVertexDistance)
    points_.push_back({head, now});
}

void Trail::collect(const ViewInfo& view, DrawList& out) {
  // Also protects the division by `time` in the age below.
  if (!material || time <= 0) return;
  // The ribbon runs through the points and, while emitting, on to the node.
  const double now = Time::time();
  const Point head{node().position(), now};
  // A head on top of the last point would add a segment of no length.
  const bool withHead = emitting && (points_.empty() || points_.back().position != head.position);
  const auto n = static_cast<uint32_t>(points_.size() + (withHead ? 1 : 0));
  if (n < 2) return;
  auto at = [&](uint32_t i) -> const Point& { return i < points_.size() ? points_[i] : head; };

  DrawList::Geometry g = out.beginGeometry(n * 2, (n - 1) * 6);
  Vec3 center{0};
  for (uint32_t i = 0; i < n; ++i) {
    const Vec3 p = at(i).position;
    center += p;
    // The direction spans both neighbours, or just one at the ends, which smooths the corners.
    const Vec3 along = at(std::min(i + 1, n - 1)).position - at(i > 0 ? i - 1 : 0).position;
    Vec3 side = glm::cross(along, p - view.position);
    const float len = glm::length(side);
    // Looking straight along the ribbon leaves no sideways direction, so the camera's right stands
    // in.
    side = len > 1e-6f ? side / len : view.right;
    // Age along the trail: 0 at the head, 1 where points expire.
    const float t = std::clamp(static_cast<float>((now - at(i).born) / time), 0.0f, 1.0f);
    // Widths 0.2 to 0 at half age give 0.1 across, so 0.05 to each side.
    const float halfWidth = 0.5f * widthMultiplier * (startWidth + (endWidth - startWidth) * t);
    const uint32_t color = packColor(Color::lerp(startColor, endColor, t));
    g.vertices[2 * i] = {p - side * halfWidth, -view.forward, color, Vec2{0}};
    g.vertices[2 * i + 1] = {p + side * halfWidth, -view.forward, color, Vec2{0}};
  }
  for (uint32_t i = 0; i + 1 < n; ++i) {
    const uint32_t a = 2 * i;
    uint32_t* idx = g.indices + 6 * i;
    idx[0] = a, idx[1] = a + 1, idx[2] = a + 3;
    idx[3] = a, idx[4] = a + 3, idx[5] = a + 2;
  }
  // The ribbon is sorted as a whole, by the depth of its points' average.
  out.commitGeometry(*material, view.depthOf(center / static_cast<float>(n)));
}

}  // namespace eg
