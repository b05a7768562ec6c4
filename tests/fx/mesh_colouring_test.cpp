// Mesh colouring: fills, the per-node copy, and VertexColor's set-up.
#include "fx/mesh_colouring.h"

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/render/primitives.h"
#include "support/headless.h"

namespace {

using Tolvane::Util::Utilities;

// Two nodes made from one template share its mesh.
struct Twins {
  // Must stay above a and b: make uses both h and shared, and members are initialised in
  // declaration order.
  eg::test::Headless h;
  eg::MeshRef shared = eg::primitives::cube();
  eg::MeshRenderer& a = make("A");
  eg::MeshRenderer& b = make("B");
  eg::MeshRenderer& make(const char* name) { return h.world.createNode(name).add<eg::MeshRenderer>(shared); }
};

bool allColored(const eg::Mesh& m, eg::Color c) {
  // Also true for an empty list, so a caller that needs colours to exist checks the count as well.
  return std::all_of(m.colors().begin(), m.colors().end(), [&](eg::Color v) { return v == c; });
}

TEST(MeshColouringTest, SetMeshColorFillsEveryVertexAlphaIncluded) {
  // Copies the primitive's mesh by value, so colouring m cannot reach whoever else holds the
  // original.
  eg::Mesh m = *eg::primitives::cylinder();
  const eg::Color c{0.41666666f, 0.41666666f, 0.41666666f, 0.8333333f};
  Utilities::SetMeshColor(m, c);
  EXPECT_EQ(m.colors().size(), static_cast<std::size_t>(m.vertexCount()));
  EXPECT_TRUE(allColored(m, c));
}

TEST(MeshColouringTest, EmptyMeshGetsAnEmptyColourList) {
  eg::Mesh empty;
  const uint64_t before = empty.version();
  Utilities::SetMeshColor(empty, eg::Color::red());
  EXPECT_TRUE(empty.colors().empty());
  EXPECT_TRUE(empty.positions().empty());
  EXPECT_TRUE(empty.indices().empty());
  // The version may stay the same or rise on an empty mesh, but must not go back.
  EXPECT_GE(empty.version(), before);
}

TEST(MeshColouringTest, ColouringOneTwinLeavesTheOther) {
  Twins t;
  EXPECT_EQ(t.a.mesh(), t.b.mesh());
  VertexColorUtil::ColorMeshSingleColor(t.a, eg::Color::green());
  EXPECT_NE(t.a.mesh(), t.b.mesh());
  EXPECT_TRUE(allColored(*t.a.mesh(), eg::Color::green()));
  EXPECT_TRUE(allColored(*t.b.mesh(), eg::Color::white()));
  EXPECT_TRUE(allColored(*t.shared, eg::Color::white()));
  // The copy is made once: later writes go to the same copy.
  const eg::Mesh* own = t.a.mesh();
  Utilities::SetMeshColor(t.a.mutableMesh(), eg::Color::red());
  EXPECT_EQ(t.a.mesh(), own);
  EXPECT_TRUE(allColored(*own, eg::Color::red()));
}

TEST(MeshColouringTest, JitterStaysNearTheBaseAndIsOpaque) {
  Twins t;
  const eg::Color base{0.5f, 0.2f, 0.9f, 0.3f};
  eg::Random::seed(3);
  Utilities::SetMeshColorJittered(t.a, base);
  // A reference into the mesh owned by t.a, not a copy; it holds as long as that mesh is not
  // replaced.
  const auto& colors = t.a.mesh()->colors();
  ASSERT_EQ(colors.size(), 24u);
  bool varied = false;
  for (const eg::Color& c : colors) {
    // The extra 1e-6 allows for float rounding at the ends of the jitter range.
    EXPECT_NEAR(c.r, base.r, 0.02f + 1e-6f);
    EXPECT_NEAR(c.g, base.g, 0.02f + 1e-6f);
    EXPECT_NEAR(c.b, base.b, 0.02f + 1e-6f);
    // The base alpha of 0.3 is not carried over.
    EXPECT_EQ(c.a, 1);
    varied |= c.r != colors[0].r;
  }
  EXPECT_TRUE(varied);
  EXPECT_TRUE(allColored(*t.b.mesh(), eg::Color::white()));
  // Drawn red, green, blue per vertex from the game's generator.
  eg::Random::seed(3);
  // Replays the first draw after the same seed. It matches only if the red of vertex 0 is the
  // first number taken, so an extra draw ahead of it would fail here.
  const float r0 = eg::Random::range(base.r - 0.02f, base.r + 0.02f);
  EXPECT_EQ(colors[0].r, r0);
}

TEST(MeshColouringTest, VertexColorColoursItsPartsAtSetUp) {
  Twins t;
  eg::MeshRenderer& c = t.make("C");
  auto& vc = t.h.world.createNode("Model").add<VertexColor>();
  // Parts and Colors pair up by index: t.a takes entry 0, and c at index 1 has no entry, so it is
  // skipped without getting a mesh copy.
  vc.Parts = {&t.a, &c};
  vc.Colors = {eg::Color::red()};                            // shorter than Parts
  EXPECT_TRUE(allColored(*t.a.mesh(), eg::Color::white()));  // not before set-up
  t.h.frames(1);
  EXPECT_TRUE(allColored(*t.a.mesh(), eg::Color::red()));
  EXPECT_TRUE(allColored(*c.mesh(), eg::Color::white()));  // no colour for the second part
  EXPECT_EQ(c.mesh(), t.b.mesh());                         // and still shared
  EXPECT_TRUE(allColored(*t.shared, eg::Color::white()));
}

}  // namespace
