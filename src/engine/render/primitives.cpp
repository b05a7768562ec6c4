// Procedural low-poly meshes. Round shapes are surfaces of revolution: a
// profile of segments in (radius, height) swept around the Y axis.
#include "engine/render/primitives.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <tuple>
#include <vector>

namespace eg::primitives {

namespace {

// A point of a revolution profile: its radius and height, and the surface
// normal there as (outward, up).
struct ProfilePoint {
  // A radius of exactly 0 marks a point on the axis, which revolve() tests for.
  float r, y;
  Vec2 normal;
};

// Unit direction in the XZ plane: 0 degrees is +Z and 90 is +X. All sweep angles below count this
// way.
Vec3 around(float degrees) {
  const float a = glm::radians(degrees);
  return {std::sin(a), 0, std::cos(a)};
}

// Sweeps the profile segment a-b around Y from `startDeg` to `endDeg`.
// A segment end on the axis (radius 0) becomes a fan, not a band of slivers.
void revolve(Mesh& m, ProfilePoint a, ProfilePoint b, int segments, float startDeg = 0, float endDeg = 360) {
  // Fewer than three segments could not enclose a volume on a full turn.
  segments = std::max(segments, 3);
  const auto first = static_cast<uint32_t>(m.vertexCount());
  // One column more than there are segments: 16 segments make 17 columns, or 34 vertices. On a
  // full turn the last column lies on the first without sharing its vertices. Vertices are also
  // not shared between calls, so two profile segments with different normals meet in a hard edge.
  for (int i = 0; i <= segments; ++i) {
    const Vec3 dir = around(startDeg + (endDeg - startDeg) * i / segments);
    for (const ProfilePoint& p : {a, b})
      m.addVertex(dir * p.r + Vec3{0, p.y, 0}, glm::normalize(dir * p.normal.x + kUp * p.normal.y));
  }
  for (int i = 0; i < segments; ++i) {
    // Each column holds the vertex of `a` and then that of `b`, so the next column starts two
    // further on.
    const uint32_t a0 = first + 2 * i, b0 = a0 + 1, a1 = a0 + 2, b1 = a0 + 3;
    // When `a` is on the axis, a0 and a1 coincide and this triangle would have no area; the next
    // test does the same for `b`. Winding isn't settled here but in finished(), from the normals.
    if (a.r > 0) m.addTriangle(a0, a1, b1);
    if (b.r > 0) m.addTriangle(a0, b1, b0);
  }
}

// Closes an annulus sector at `degrees` with a flat face whose normal points
// along the turn (`sign` +1 at the end, -1 at the start).
void sectorCap(Mesh& m, float inner, float outer, float halfHeight, float degrees, float sign) {
  const Vec3 dir = around(degrees);
  // The direction in which around() moves as the angle grows: at 0 degrees, facing +Z, it is +X.
  const Vec3 tangent = Vec3{dir.z, 0, -dir.x} * sign;
  m.addQuad(dir * inner + Vec3{0, -halfHeight, 0}, dir * outer + Vec3{0, -halfHeight, 0},
            dir * outer + Vec3{0, halfHeight, 0}, dir * inner + Vec3{0, halfHeight, 0}, tangent);
}

// The last step for a mesh built here. The builders need only give correct normals, not a corner
// order, because the triangles are turned to match them. Adding vertices after this would bring
// spare room back.
MeshRef finished(MeshRef m) {
  m->orientToNormals();
  m->shrinkToFit();
  return m;
}

}  // namespace

// ---------------------------------------------------------------- boxes
MeshRef cube(float size) { return box(Vec3{size}); }

// Centred on the origin. Every face has four vertices of its own, hence 24 rather than 8, because
// a corner needs a different normal for each of its three faces.
MeshRef box(Vec3 size) {
  auto m = Mesh::make();
  const Vec3 h = size * 0.5f;
  m->reserve(24, 36);
  m->addQuad({h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}, kRight);
  m->addQuad({-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}, -kRight);
  m->addQuad({-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, kUp);
  m->addQuad({-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, -kUp);
  m->addQuad({h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}, kForward);
  m->addQuad({-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}, -kForward);
  return finished(m);
}

// The low edge is at -Z and the full height at +Z, with the bounding box centred on the origin.
MeshRef ramp(Vec3 size) {
  auto m = Mesh::make();
  const Vec3 h = size * 0.5f;
  const Vec3 backL{-h.x, -h.y, -h.z}, backR{h.x, -h.y, -h.z};
  const Vec3 frontL{-h.x, -h.y, h.z}, frontR{h.x, -h.y, h.z};
  const Vec3 topL{-h.x, h.y, h.z}, topR{h.x, h.y, h.z};
  // Perpendicular to the slope, which runs along (0, size.y, size.z). Height 3 and length 4 give
  // (0, 0.8, -0.6). Height and length must not both be zero, or there is nothing to normalize.
  const Vec3 slope = glm::normalize(Vec3{0, size.z, -size.y});
  m->addQuad(backL, backR, frontR, frontL, -kUp);
  m->addQuad(backL, topL, topR, backR, slope);
  m->addQuad(frontL, frontR, topR, topL, kForward);
  for (const auto& [a, b, c, n] : {std::tuple{backL, frontL, topL, -kRight}, std::tuple{backR, topR, frontR, kRight}}) {
    // The three addVertex() calls may run in any order, but each index still belongs to its own
    // corner, so the triangle is right either way.
    m->addTriangle(m->addVertex(a, n), m->addVertex(b, n), m->addVertex(c, n));
  }
  return finished(m);
}

MeshRef pyramid(float baseSize, float height) {
  auto m = Mesh::make();
  const float s = baseSize * 0.5f, hy = height * 0.5f;
  const Vec3 apex{0, hy, 0};
  const Vec3 corners[4] = {{-s, -hy, -s}, {s, -hy, -s}, {s, -hy, s}, {-s, -hy, s}};
  m->addQuad(corners[0], corners[1], corners[2], corners[3], -kUp);
  for (int i = 0; i < 4; ++i) {
    const Vec3 a = corners[i], b = corners[(i + 1) % 4];
    Vec3 n = glm::normalize(glm::cross(b - a, apex - a));
    // Flips a normal that points inwards, judged against the middle of the base edge. For base 2
    // and height 2 the outward normal goes as (2, 1) in (outward, up) and the edge's middle is (1,
    // -1): the product is positive, so it stays.
    if (glm::dot(n, (a + b) * 0.5f) < 0) n = -n;
    m->addTriangle(m->addVertex(a, n), m->addVertex(b, n), m->addVertex(apex, n));
  }
  return finished(m);
}

// ---------------------------------------------------------------- round shapes
MeshRef cylinder(float radius, float height, int segments) {
  auto m = Mesh::make();
  const float hy = height * 0.5f;
  // The caps are profile segments between the axis and the rim, and become fans. Their normals
  // differ from the wall's, which keeps the rims sharp.
  revolve(*m, {0, hy, {0, 1}}, {radius, hy, {0, 1}}, segments);
  revolve(*m, {radius, hy, {1, 0}}, {radius, -hy, {1, 0}}, segments);
  revolve(*m, {radius, -hy, {0, -1}}, {0, -hy, {0, -1}}, segments);
  return finished(m);
}

MeshRef cone(float radius, float height, int segments) {
  auto m = Mesh::make();
  const float hy = height * 0.5f;
  // The side runs inwards by `radius` while rising by `height`, so its normal is (height, radius):
  // radius 3 and height 4 give (0.8, 0.6). The apex gets one vertex per column, each with its own
  // normal, so shading still varies around the tip.
  const Vec2 side = glm::normalize(Vec2{height, radius});
  revolve(*m, {radius, -hy, side}, {0, hy, side}, segments);
  revolve(*m, {radius, -hy, {0, -1}}, {0, -hy, {0, -1}}, segments);
  return finished(m);
}

namespace {
// Bands of a sphere from latitude `fromDeg` to `toDeg` (-90 south pole, 90 north).
void sphereBands(Mesh& m, float radius, float fromDeg, float toDeg, int rings, int segments) {
  rings = std::max(rings, 1);
  auto at = [&](int j) {
    const float phi = glm::radians(fromDeg + (toDeg - fromDeg) * j / rings);
    const Vec2 n{std::cos(phi), std::sin(phi)};
    // Exactly zero at the poles so they become fans.
    const float r = std::abs(n.x) < 1e-6f ? 0 : radius * n.x;
    // The normal is the direction from the centre, so bands that meet have equal normals on the
    // shared ring and shade smoothly although their vertices are separate.
    return ProfilePoint{r, radius * n.y, n};
  };
  // Neighbouring bands compute their common ring from the same `j`, so no gap can open between
  // them.
  for (int j = 0; j < rings; ++j) revolve(m, at(j), at(j + 1), segments);
}
}  // namespace

// `rings` counts bands from pole to pole: 8 rings are 22.5 degrees each.
MeshRef sphere(float radius, int segments, int rings) {
  auto m = Mesh::make();
  sphereBands(*m, radius, -90, 90, rings, segments);
  return finished(m);
}

// Here `rings` divides only the quarter from the equator to the pole. The flat base lies at y = 0,
// so the origin is the centre of the base and not the middle of the shape.
MeshRef dome(float radius, int segments, int rings) {
  auto m = Mesh::make();
  sphereBands(*m, radius, 0, 90, rings, segments);
  revolve(*m, {radius, 0, {0, -1}}, {0, 0, {0, -1}}, segments);
  return finished(m);
}

// A single face looking up, with no underside.
MeshRef disk(float radius, int segments) {
  auto m = Mesh::make();
  revolve(*m, {0, 0, {0, 1}}, {radius, 0, {0, 1}}, segments);
  return finished(m);
}

MeshRef annulusSector(float innerRadius, float outerRadius, float height, float startDegrees, float endDegrees,
                      int segments) {
  // Built from four swept walls: outer, inner, top and bottom. With an inner radius of 0 the inner
  // wall yields no triangles and the top and bottom become fans, giving a solid wedge.
  auto m = Mesh::make();
  const float hy = height * 0.5f, r = innerRadius, R = outerRadius;
  const float a = startDegrees, b = endDegrees;
  revolve(*m, {R, hy, {1, 0}}, {R, -hy, {1, 0}}, segments, a, b);
  revolve(*m, {r, -hy, {-1, 0}}, {r, hy, {-1, 0}}, segments, a, b);
  revolve(*m, {r, hy, {0, 1}}, {R, hy, {0, 1}}, segments, a, b);
  revolve(*m, {R, -hy, {0, -1}}, {r, -hy, {0, -1}}, segments, a, b);
  // A full turn meets itself and needs no end faces.
  if (std::abs(b - a) < 360) {
    // The start face looks back against the sweep and the end face looks along it. A sweep with
    // falling angles swaps the signs, so both still face outwards.
    sectorCap(*m, r, R, hy, a, b > a ? -1.0f : 1.0f);
    sectorCap(*m, r, R, hy, b, b > a ? 1.0f : -1.0f);
  }
  return finished(m);
}

// The outer radius comes first here, while annulusSector() takes the inner one first.
MeshRef ring(float outerRadius, float innerRadius, float height, int segments) {
  return annulusSector(innerRadius, outerRadius, height, 0, 360, segments);
}

MeshRef torus(float majorRadius, float minorRadius, int segments, int sides) {
  auto m = Mesh::make();
  sides = std::max(sides, 3);
  auto at = [&](int k) {
    const float psi = glm::two_pi<float>() * k / sides;
    const Vec2 n{std::cos(psi), std::sin(psi)};
    // `majorRadius` should exceed `minorRadius`: revolve() leaves out the triangles based on a
    // ring whose radius is not above 0.
    return ProfilePoint{majorRadius + minorRadius * n.x, minorRadius * n.y, n};
  };
  for (int k = 0; k < sides; ++k) revolve(*m, at(k), at(k + 1), segments);
  return finished(m);
}

MeshRef rod(float length, float radius, int segments) {
  auto m = cylinder(radius, length, segments);
  // Turns the cylinder's Y axis onto X, so the rod lies along X, centred on the origin. A rotation
  // doesn't mirror, so the winding from finished() stays valid.
  m->transform(glm::rotate(Mat4{1}, -glm::half_pi<float>(), kForward));
  return m;
}

// ---------------------------------------------------------------- curved pieces
namespace {
// A band `width` wide around the turn's centre line, `height` tall, centred
// on y = 0; the centre line starts at the origin heading +Z.
MeshRef turnBand(float radius, float width, float height, float degrees, int segments) {
  // Positive degrees turn towards +X, negative towards -X.
  const float side = degrees >= 0 ? 1.0f : -1.0f;
  // Seen from the turn's centre the origin lies at -90 (right turn) or +90 degrees.
  const float start = -90 * side;
  // A width above twice the radius would make the inner radius negative.
  auto m = annulusSector(radius - width * 0.5f, radius + width * 0.5f, height, start, start + degrees, segments);
  // Moves the turn's centre from the origin to the side, which puts the start of the centre line
  // on the origin. A 90 degree right turn of radius 5 ends at (5, 0, 5).
  m->transform(glm::translate(Mat4{1}, Vec3{radius * side, 0, 0}));
  return m;
}
}  // namespace

// The band is centred on y = 0, so the upper surface lies half the thickness above it.
MeshRef curvedPath(float radius, float width, float thickness, float degrees, int segments) {
  return turnBand(radius, width, thickness, degrees, segments);
}

// The wall's thickness is the band's width. Lifting it by half its height stands it on y = 0.
MeshRef curvedWall(float radius, float height, float thickness, float degrees, int segments) {
  auto m = turnBand(radius, thickness, height, degrees, segments);
  m->transform(glm::translate(Mat4{1}, Vec3{0, height * 0.5f, 0}));
  return m;
}

MeshRef archPiece(float innerRadius, float outerRadius, float depth, float startDegrees, float endDegrees,
                  int segments) {
  auto m = annulusSector(innerRadius, outerRadius, depth, startDegrees, endDegrees, segments);
  // (x, y, z) -> (z, x, y): the sweep turns from the XZ plane into XY, +Y becomes depth.
  Mat4 toXY{0};
  // Each line is a column, the image of one axis: X goes to Y, Y to Z and Z to X. Angles therefore
  // count from +X towards +Y, and 0 to 180 is the upper half. This cyclic swap is a rotation, so
  // the triangles keep their facing.
  toXY[0] = Vec4{0, 1, 0, 0};
  toXY[1] = Vec4{0, 0, 1, 0};
  toXY[2] = Vec4{1, 0, 0, 0};
  toXY[3] = Vec4{0, 0, 0, 1};
  m->transform(toXY);
  return m;
}

MeshRef arch(float width, float height, float thickness, float depth, int segments) {
  const float outer = width * 0.5f;
  // A thickness of half the width or more closes the opening and leaves a solid half disc.
  const float inner = std::max(outer - thickness, 0.0f);
  // The legs fill what the half circle leaves of the height: width 4 and height 5 give a radius of
  // 2 and legs of 3. If the height is below half the width there are no legs, and the arch is
  // still half its width tall.
  const float legHeight = std::max(height - outer, 0.0f);
  auto m = archPiece(inner, outer, depth, 0, 180, segments);
  m->transform(glm::translate(Mat4{1}, Vec3{0, legHeight, 0}));
  if (legHeight > 0) {
    // Each leg is as wide as the band and centred between its radii: with radii 1.5 and 2 it is
    // 0.5 wide at x = 1.75 or -1.75. Its foot stands on y = 0 and its top meets the raised half
    // circle.
    const auto leg = box({outer - inner, legHeight, depth});
    for (float side : {-1.0f, 1.0f})
      m->append(*leg, glm::translate(Mat4{1}, Vec3{side * (outer + inner) * 0.5f, legHeight * 0.5f, 0}));
  }
  return m;
}

// ---------------------------------------------------------------- flat faces
MeshRef quad(float width, float height) {
  auto m = Mesh::make();
  const float w = width * 0.5f, h = height * 0.5f;
  // Faces -Z and has no back face.
  m->addQuad({-w, -h, 0}, {w, -h, 0}, {w, h, 0}, {-w, h, 0}, -kForward);
  return finished(m);
}

MeshRef plane(float width, float length) {
  auto m = Mesh::make();
  const float w = width * 0.5f, l = length * 0.5f;
  // Lies at y = 0 and faces up only.
  m->addQuad({-w, 0, -l}, {w, 0, -l}, {w, 0, l}, {-w, 0, l}, kUp);
  return finished(m);
}

}  // namespace eg::primitives
