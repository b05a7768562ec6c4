// Flat menu shapes: outlines filled as fans from their centre.
#include "content/ui_shapes.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace content::ui {

namespace {

constexpr eg::Vec3 kTowardsCamera{0, 0, -1};

eg::Vec2 onCircle(float radius, float degrees) {
  const float a = glm::radians(degrees);
  return {radius * std::cos(a), radius * std::sin(a)};
}

eg::Vec3 at(eg::Vec2 p, float z = 0) { return {p.x, p.y, z}; }

// The builders add triangles without minding their winding, and outlines may run either way round.
// Orientation is settled here from the vertex normals, so those must be right before this call.
eg::MeshRef finished(eg::MeshRef m) {
  m->orientToNormals();
  m->shrinkToFit();
  return m;
}

}  // namespace

eg::MeshRef polygon(const std::vector<eg::Vec2>& outline) {
  auto m = eg::Mesh::make();
  if (outline.size() < 3) return m;
  // The hub is the plain average of the outline points, so unevenly spaced points pull it towards
  // the crowded side; it must still see the whole outline.
  eg::Vec2 centre{0};
  for (eg::Vec2 p : outline) centre += p;
  centre /= static_cast<float>(outline.size());
  const uint32_t hub = m->addVertex(at(centre), kTowardsCamera);
  for (eg::Vec2 p : outline) m->addVertex(at(p), kTowardsCamera);
  const auto n = static_cast<uint32_t>(outline.size());
  // Vertex 0 is the hub and the outline starts at 1. The modulo closes the fan: with three points
  // the last triangle is 0, 3, 1.
  for (uint32_t i = 0; i < n; ++i) m->addTriangle(hub, 1 + i, 1 + (i + 1) % n);
  return finished(m);
}

eg::MeshRef roundedRect(eg::Vec2 size, float cornerRadius, int cornerSegments) {
  const eg::Vec2 half = size * 0.5f;
  // At most half the shorter side, which turns the ends into semicircles: a 4.7 by 0.42 bar with
  // radius 0.21 has inner.y = 0. Radius 0 stacks each corner's points on one spot and leaves a
  // plain rectangle.
  const float r = std::clamp(cornerRadius, 0.0f, std::min(half.x, half.y));
  const eg::Vec2 inner = half - eg::Vec2{r};
  const eg::Vec2 corners[4] = {{inner.x, inner.y}, {-inner.x, inner.y}, {-inner.x, -inner.y}, {inner.x, -inner.y}};
  std::vector<eg::Vec2> outline;
  for (int c = 0; c < 4; ++c)
    for (int s = 0; s <= cornerSegments; ++s)
      outline.push_back(corners[c] + onCircle(r, 90.0f * c + 90.0f * s / cornerSegments));
  return polygon(outline);
}

eg::MeshRef arcBand(float innerRadius, float outerRadius, float startDegrees, float endDegrees, int segments) {
  auto m = eg::Mesh::make();
  segments = std::max(segments, 1);
  for (int i = 0; i <= segments; ++i) {
    const float deg = startDegrees + (endDegrees - startDegrees) * i / segments;
    m->addVertex(at(onCircle(innerRadius, deg)), kTowardsCamera);
    m->addVertex(at(onCircle(outerRadius, deg)), kTowardsCamera);
  }
  for (int i = 0; i < segments; ++i) {
    // Each step adds an inner and an outer vertex, so step i starts at 2i: for i = 1 the triangles
    // are 2, 3, 5 and 2, 5, 4. With inner radius 0 the second would have no area and is left out.
    const auto a = static_cast<uint32_t>(2 * i);
    m->addTriangle(a, a + 1, a + 3);
    if (innerRadius > 0) m->addTriangle(a, a + 3, a + 2);
  }
  return finished(m);
}

eg::MeshRef disc(float radius, int segments) {
  std::vector<eg::Vec2> outline;
  for (int i = 0; i < segments; ++i) outline.push_back(onCircle(radius, 360.0f * i / segments));
  return polygon(outline);
}

eg::MeshRef triangle(float length, float width) {
  return polygon({{length / 2, 0}, {-length / 2, width / 2}, {-length / 2, -width / 2}});
}

eg::MeshRef gear(float holeRadius, float bodyRadius, float outerRadius, int teeth) {
  auto m = arcBand(holeRadius, bodyRadius, 0, 360, teeth * 4);
  const float pitch = 360.0f / teeth;
  for (int t = 0; t < teeth; ++t) {
    const float mid = pitch * t;
    // A tooth narrows a little towards its tip, and starts inside the body so no seam shows.
    const float rootHalf = pitch * 0.26f, tipHalf = pitch * 0.18f;
    // With 8 teeth the pitch is 45 degrees, so a tooth spans 23.4 degrees at its root and 16.2 at
    // its tip.
    auto tooth = polygon({onCircle(bodyRadius * 0.95f, mid - rootHalf), onCircle(outerRadius, mid - tipHalf),
                          onCircle(outerRadius, mid + tipHalf), onCircle(bodyRadius * 0.95f, mid + rootHalf)});
    m->append(*tooth);
  }
  return m;
}

eg::MeshRef star(float outerRadius, float innerRadius, float height) {
  auto m = eg::Mesh::make();
  const eg::Vec3 tip{0, 0, -height};
  for (int i = 0; i < 10; ++i) {
    // Point up: the first outer point at 90 degrees.
    const float r0 = i % 2 == 0 ? outerRadius : innerRadius;
    const float r1 = i % 2 == 0 ? innerRadius : outerRadius;
    const eg::Vec3 a = at(onCircle(r0, 90.0f + 36.0f * i)), b = at(onCircle(r1, 90.0f + 36.0f * (i + 1)));
    eg::Vec3 normal = glm::normalize(glm::cross(b - a, tip - a));
    if (normal.z > 0) normal = -normal;  // every facet faces the camera
    // Facets share no vertices, not even the tip, because each needs its own normal to shade flat.
    const uint32_t first = m->addVertex(tip, normal);
    m->addVertex(a, normal);
    m->addVertex(b, normal);
    m->addTriangle(first, first + 1, first + 2);
  }
  return finished(m);
}

eg::MeshRef merge(std::initializer_list<Piece> pieces) { return merge(std::vector<Piece>(pieces)); }

eg::MeshRef merge(const std::vector<Piece>& pieces) {
  auto m = eg::Mesh::make();
  for (const Piece& p : pieces) {
    if (!p.mesh) continue;
    // Read from the right: scale, turn, then move. The offset is therefore in the merged mesh's
    // own units, unaffected by the piece's turn or stretch.
    const eg::Mat4 place =
        glm::translate(eg::Mat4{1}, p.at) * glm::mat4_cast(eg::fromEuler(p.euler)) * glm::scale(eg::Mat4{1}, p.scale);
    m->append(*p.mesh, place);
  }
  return finished(m);
}

}  // namespace content::ui
