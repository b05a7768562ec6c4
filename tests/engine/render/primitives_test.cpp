// Procedural meshes: sound geometry, fronts outward, low triangle counts.
#include "engine/render/primitives.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <string>

namespace eg::test {
namespace {

// One row of the shape table. The mesh is made by a function so that it is built inside the test
// loop, where a failure carries the shape's name.
struct Shape {
  std::string name;
  std::function<MeshRef()> make;
  // Whether the surface must have no open edge; flat shapes such as the quad and the disk have a
  // rim and skip that check.
  bool closed;
  // An upper limit, not an exact count: a shape may use fewer triangles.
  int maxTriangles;
};

// Built on the first call and kept, so the returned reference stays valid.
const std::vector<Shape>& shapes() {
  static const std::vector<Shape> all = {
      {"cube", [] { return primitives::cube(); }, true, 12},
      {"box",
       [] {
         return primitives::box({1, 2, 3});
       },
       true, 12},
      {"ramp", [] { return primitives::ramp(); }, true, 8},
      {"pyramid", [] { return primitives::pyramid(); }, true, 6},
      {"cylinder", [] { return primitives::cylinder(); }, true, 48},
      {"cone", [] { return primitives::cone(); }, true, 24},
      {"sphere", [] { return primitives::sphere(); }, true, 192},
      {"dome", [] { return primitives::dome(); }, true, 96},
      {"disk", [] { return primitives::disk(); }, false, 16},
      {"ring", [] { return primitives::ring(); }, true, 128},
      {"torus", [] { return primitives::torus(); }, true, 256},
      {"rod", [] { return primitives::rod(); }, true, 32},
      {"curvedPath", [] { return primitives::curvedPath(); }, true, 100},
      {"curvedWallLeft", [] { return primitives::curvedWall(5, 1, 0.2f, -90); }, true, 100},
      {"archPiece", [] { return primitives::archPiece(); }, true, 52},
      {"arch", [] { return primitives::arch(); }, true, 100},
      {"quad", [] { return primitives::quad(); }, false, 2},
      {"plane", [] { return primitives::plane(); }, false, 2},
  };
  return all;
}

// Every edge (by position) used by an even number of triangles: no holes.
bool isClosed(const Mesh& m) {
  // Corners are matched by place, not index, because faces with different normals store their own
  // copies of a corner. Rounding to a thousandth joins copies that differ by float error: 0.50004
  // and 0.5 both become 500.
  auto key = [&](uint32_t i) {
    const Vec3 p = glm::round(m.positions()[i] * 1000.0f);
    return std::tuple{p.x, p.y, p.z};
  };
  std::map<std::pair<std::tuple<float, float, float>, std::tuple<float, float, float>>, int> edges;
  const auto& idx = m.indices();
  for (std::size_t t = 0; t < idx.size(); t += 3)
    for (int e = 0; e < 3; ++e) {
      // The remainder wraps the last corner to the first, giving edges 0-1, 1-2 and 2-0.
      auto a = key(idx[t + e]), b = key(idx[t + (e + 1) % 3]);
      // Neighbouring triangles walk a shared edge in opposite directions; sorting the ends makes
      // both count under one key.
      if (b < a) std::swap(a, b);
      ++edges[{a, b}];
    }
  // A cube's 12 triangles use 36 edges, which are 18 different ones used twice each. Even rather
  // than exactly two also accepts parts that touch along an edge. A mesh without triangles counts
  // as closed.
  for (const auto& [edge, count] : edges)
    if (count % 2) return false;
  return true;
}

TEST(PrimitivesTest, EveryShapeIsSoundAndFacesOutward) {
  for (const Shape& s : shapes()) {
    SCOPED_TRACE(s.name);
    const MeshRef m = s.make();
    ASSERT_GT(m->vertexCount(), 0);
    EXPECT_EQ(m->normals().size(), m->positions().size());
    EXPECT_EQ(m->colors().size(), m->positions().size());
    EXPECT_LE(m->triangleCount(), s.maxTriangles);
    // An assert, not an expect, because the loops below read the vertex arrays through these
    // indices.
    for (uint32_t i : m->indices()) ASSERT_LT(i, static_cast<uint32_t>(m->vertexCount()));
    for (const Vec3& n : m->normals()) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    for (const Color& c : m->colors()) EXPECT_EQ(c, Color::white());
    // Fronts agree with the normals, and for closed shapes point away from the inside.
    const auto& idx = m->indices();
    for (std::size_t t = 0; t < idx.size(); t += 3) {
      const Vec3 a = m->positions()[idx[t]], b = m->positions()[idx[t + 1]], c = m->positions()[idx[t + 2]];
      // The sum of the corner normals stands for the whole triangle on curved shapes, where they
      // differ. It needs no normalizing, as just the sign of the dot product is used.
      const Vec3 n = m->normals()[idx[t]] + m->normals()[idx[t + 1]] + m->normals()[idx[t + 2]];
      // Zero is allowed, so a triangle with no area passes.
      EXPECT_GE(glm::dot(glm::cross(b - a, c - a), n), 0) << "triangle " << t / 3;
    }
    if (s.closed) {
      EXPECT_TRUE(isClosed(*m));
    }
  }
}

TEST(PrimitivesTest, PlacementFollowsTheComments) {
  const MeshRef dome = primitives::dome(1);
  // The dome stands on y = 0 and rises by its radius.
  EXPECT_NEAR(dome->boundsMin().y, 0, 1e-5f);
  EXPECT_NEAR(dome->boundsMax().y, 1, 1e-5f);
  const MeshRef rod = primitives::rod(4, 0.1f);
  // A rod of length 4 lies along x, centred, so it ends at 2.
  EXPECT_NEAR(rod->boundsMax().x, 2, 1e-5f);
  EXPECT_NEAR(rod->boundsMax().y, 0.1f, 1e-5f);
  const MeshRef arch = primitives::arch(2, 3);
  EXPECT_NEAR(arch->boundsMin().y, 0, 1e-5f);
  EXPECT_NEAR(arch->boundsMax().y, 3, 1e-5f);
  // Width 2 is centred on x, while the height of 3 is measured up from the ground.
  EXPECT_NEAR(arch->boundsMax().x, 1, 1e-5f);
  const MeshRef ramp = primitives::ramp({1, 1, 2});
  // The high end is at the front.
  float highZ = -10;
  // Picks the top edge, which is at 0.5 for a ramp of height 1 centred on the origin. The start
  // value of -10 makes the check fail if no vertex is that high.
  for (const Vec3& p : ramp->positions())
    if (p.y > 0.49f) highZ = std::max(highZ, p.z);
  EXPECT_NEAR(highZ, 1, 1e-5f);
}

TEST(PrimitivesTest, CurvedPiecesStartAtTheOriginAndTurnTheRightWay) {
  // A 90 degree right turn of radius 5 ends 5 to the right and 5 ahead.
  const MeshRef right = primitives::curvedPath(5, 2, 0.5f, 90);
  // The turn's centre is at x = 5. With width 2 the outer edge has radius 6, so it starts at x = 5
  // - 6 = -1 and reaches z = 6, while the path ends at x = 5.
  EXPECT_NEAR(right->boundsMin().z, 0, 1e-4f);
  EXPECT_NEAR(right->boundsMax().z, 6, 1e-4f);
  EXPECT_NEAR(right->boundsMin().x, -1, 1e-4f);
  EXPECT_NEAR(right->boundsMax().x, 5, 1e-4f);
  // A negative angle turns left, which mirrors the x bounds and leaves the width the same.
  const MeshRef left = primitives::curvedPath(5, 2, 0.5f, -90);
  EXPECT_NEAR(left->boundsMin().x, -5, 1e-4f);
  EXPECT_NEAR(left->boundsMax().x, 1, 1e-4f);
  const MeshRef wall = primitives::curvedWall(5, 2, 0.2f, 45);
  EXPECT_NEAR(wall->boundsMin().y, 0, 1e-5f);
  EXPECT_NEAR(wall->boundsMax().y, 2, 1e-5f);
}

TEST(MeshTest, AppendAndColours) {
  Mesh m;
  m.append(*primitives::cube(), glm::translate(Mat4{1}, Vec3{2, 0, 0}));
  // Mirroring reverses the winding of the triangles, so append has to turn them back or the fronts
  // would face inward; the loop below checks this.
  m.append(*primitives::cube(), glm::scale(Mat4{1}, Vec3{-1, 1, 1}));  // mirrored
  // Each cube has 24 vertices, four for each of its six faces.
  EXPECT_EQ(m.vertexCount(), 48);
  // The moved cube spans 1.5 to 2.5 in x.
  EXPECT_NEAR(m.boundsMax().x, 2.5f, 1e-5f);
  const auto& idx = m.indices();
  for (std::size_t t = 0; t < idx.size(); t += 3) {
    const Vec3 a = m.positions()[idx[t]], b = m.positions()[idx[t + 1]], c = m.positions()[idx[t + 2]];
    // Strictly positive here, so a triangle without area would fail too.
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), m.normals()[idx[t]]), 0);
  }
  const uint64_t before = m.version();
  // Three colours cannot fit 48 vertices, so the whole list is refused and the old colours stay.
  EXPECT_FALSE(m.setColors(std::vector<Color>(3, Color::red())));
  EXPECT_EQ(m.colors()[0], Color::white());
  EXPECT_TRUE(m.setColors(std::vector<Color>(48, Color::red())));
  EXPECT_EQ(m.colors()[47], Color::red());
  // A greater version is how a holder of the mesh can tell that its contents changed.
  EXPECT_GT(m.version(), before);
  // Texture coordinates start with the first vertex that has one.
  Mesh card;
  card.addVertex({0, 0, 0}, -kForward, Color::white(), {0.5f, 0.25f});
  // Gives no texture coordinate, yet the list must still grow to two to stay in step with the
  // vertices.
  card.addVertex({1, 0, 0}, -kForward);
  ASSERT_EQ(card.uvs().size(), 2u);
  EXPECT_EQ(card.uvs()[0], Vec2(0.5f, 0.25f));
  const MeshRef copy = m.clone();
  // A clone has the same contents but its own identity, so the two are not taken for one mesh.
  EXPECT_NE(copy->uid(), m.uid());
  EXPECT_EQ(copy->colors(), m.colors());
}

}  // namespace
}  // namespace eg::test
