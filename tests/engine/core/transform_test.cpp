/*
 * Checks Euler angles against quaternions, node transforms and active state, the timing of spawned
 * components and scene loads, and the random helpers. The world tests each build a Headless,
 * create nodes in its world and step it with frames(), since spawned components and queued loads
 * take effect only as frames pass. Small local components let a test see afterwards what ran and
 * what is still there.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "support/headless.h"

using namespace eg;

namespace {
void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST(Euler, RoundTripsIntoZeroTo360) {
  struct Case {
    Vec3 in, out;
  };
  const Case cases[] = {
      {{0, 90, 0}, {0, 90, 0}},         {{0, -90, 0}, {0, 270, 0}}, {{30, 45, 60}, {30, 45, 60}},
      {{-10, 370, -5}, {350, 10, 355}}, {{0, 0, 0}, {0, 0, 0}},     {{80, 200, 10}, {80, 200, 10}},
  };
  // Angles come back wrapped: {-10, 370, -5} reads as {350, 10, 355}. The X inputs all stay within
  // 90 degrees of zero, where the same triple comes back rather than another one for the same
  // rotation.
  for (const auto& c : cases) expectNear(toEuler(fromEuler(c.in)), c.out, 2e-3f);
}

// What editors and level files show: a whole-degree turn reads back whole,
// bit for bit (not 90.0000076 or 55.00002), whatever the turns it was made of;
// an angle a little off a whole degree keeps its fraction.
TEST(Euler, WholeDegreesReadBackWhole) {
  const struct {
    Quat q;
    Vec3 want;
  } exact[] = {
      {fromEuler(0, 55, 0), {0, 55, 0}},
      {fromEuler(0, 90, 0), {0, 90, 0}},
      {fromEuler(0, 55, 0) * fromEuler(0, 55, 0), {0, 110, 0}},
      {fromEuler(0, 55, 0) * fromEuler(0, 305, 0), {0, 0, 0}},
      {fromEuler(0, -55, 0), {0, 305, 0}},
      {fromEuler(10, 20, 30), {10, 20, 30}},
  };
  for (const auto& c : exact) {
    const Vec3 e = toEuler(c.q);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(e[i], c.want[i]) << i;
      // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign needs its own check; 55 + 305 degrees
      // must read as plain 0.
      EXPECT_FALSE(std::signbit(e[i])) << i;
    }
  }
  // Rounding this to 55 would be off by 0.001, a hundred times the tolerance.
  EXPECT_NEAR(toEuler(fromEuler(0, 55.001f, 0)).y, 55.001f, 1e-5f);
}

TEST(Euler, AxesFollowTheLeftHandedConvention) {
  // A positive turn about Y swings +Z towards +X; Z is applied first, then X, then Y.
  expectNear(fromEuler(0, 90, 0) * kForward, kRight);
  expectNear(fromEuler(90, 0, 0) * kForward, -kUp);
  const Quat zxy = fromEuler(0, 90, 0) * fromEuler(90, 0, 0) * fromEuler(0, 0, 90);
  // Three unequal components make a wrong order of turns show up in the result.
  expectNear(fromEuler(90, 90, 90) * Vec3(1, 2, 3), zxy * Vec3(1, 2, 3));
}

TEST(Transform, ParentingKeepsWorldPoseOrLocalValues) {
  test::Headless h;
  Node& parent = h.world.createNode("parent");
  parent.setPosition({10, 0, 0});
  parent.setEulerAngles({0, 90, 0});
  parent.setLocalScale(2);
  Node& child = h.world.createNode("child");
  child.setPosition({0, 1, 0});

  child.setParent(&parent, true);
  expectNear(child.position(), {0, 1, 0});
  // The parent's scale is 2, so keeping a world scale of 1 means the child's local scale has to
  // become 0.5.
  expectNear(child.lossyScale(), {1, 1, 1});

  Node& other = h.world.createNode("other");
  other.setLocalPosition({0, 0, 1});
  other.setParent(&parent, false);
  expectNear(other.localPosition(), {0, 0, 1});
  expectNear(other.position(), {12, 0, 0});  // forward of the parent is +X, scaled by 2
  expectNear(other.forward(), kRight);

  parent.setPosition({0, 0, 0});  // children follow their parent
  expectNear(other.position(), {2, 0, 0});
}

TEST(Transform, ActiveInHierarchyFollowsParents) {
  test::Headless h;
  Node& a = h.world.createNode("a");
  Node& b = h.world.createNode("b", &a);
  a.setActive(false);
  // The child's own flag stays set while its parent is off, so switching the parent on again is
  // enough to bring it back.
  EXPECT_TRUE(b.activeSelf());
  EXPECT_FALSE(b.activeInHierarchy());
  a.setActive(true);
  EXPECT_TRUE(b.activeInHierarchy());
  EXPECT_EQ(a.find("b"), &b);
}

namespace {
// Spawns one child, on its first frame only. childFrames must point at a live counter before a
// frame runs, because the child counts through it.
struct Spawner : Component {
  int frames = 0;
  int* childFrames = nullptr;
  struct Child : Component {
    int* frames = nullptr;
    void onFrame() override { ++*frames; }
  };
  void onFrame() override {
    if (frames++ == 0) world().createNode("spawned").add<Child>().frames = childFrames;
  }
};
struct Marker : Component {};
}  // namespace

TEST(Traversal, ComponentsCreatedDuringAPassActFromTheNext) {
  test::Headless h;
  int childFrames = 0;
  h.world.createNode("s").add<Spawner>().childFrames = &childFrames;
  h.frames(1);
  EXPECT_EQ(childFrames, 0);
  h.frames(1);
  EXPECT_EQ(childFrames, 1);
}

TEST(Scenes, LoadAtEndOfFrameAndSurvivors) {
  test::Headless h;
  World::registerScene("SceneA", [](World& w) { w.createNode("fromA").add<Marker>(); });
  World::registerScene("SceneB", [](World& w) { w.createNode("fromB"); });
  h.world.loadSceneNow("SceneA");
  // Made after SceneA is loaded, so only the flag set below carries it through the load of SceneB.
  Node& keeper = h.world.createNode("keeper");
  keeper.setSurvivesLoads(true);
  h.world.loadScene("SceneB");
  EXPECT_NE(h.world.find("fromA"), nullptr);  // not before the frame ends
  h.frames(1);
  EXPECT_EQ(h.world.find("fromA"), nullptr);
  EXPECT_NE(h.world.find("fromB"), nullptr);
  EXPECT_NE(h.world.find("keeper"), nullptr);
  EXPECT_EQ(h.world.findComponent<Marker>(), nullptr);
  EXPECT_EQ(h.world.sceneName(), "SceneB");

  eg::log::Capture cap;
  h.world.loadScene("NoSuchScene");
  // No frame runs in between: an unknown name is reported by the call itself, not at the end of
  // the frame.
  EXPECT_TRUE(cap.contains("Scene not found: NoSuchScene"));
}

TEST(Random, RangesAndUuids) {
  Random::seed(7);
  bool sawLow = false;
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::range(0, 3);
    ASSERT_GE(v, 0);
    // The int range leaves out its upper bound, giving 0, 1 or 2, while the float range may return
    // either end.
    ASSERT_LT(v, 3);
    const float f = Random::range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
    sawLow |= v == 0;
  }
  EXPECT_TRUE(sawLow);
  // An empty int range returns its bound.
  EXPECT_EQ(Random::range(5, 5), 5);
  const std::string id = Random::uuid();
  ASSERT_EQ(id.size(), 36u);
  // Dashes at these places split the 36 characters into groups of 8, 4, 4, 4 and 12.
  for (std::size_t i : {8u, 13u, 18u, 23u}) EXPECT_EQ(id[i], '-');
  for (char c : id) EXPECT_TRUE(c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
  EXPECT_NE(id, Random::uuid());
}
