// Camera rays and screen points agree, in both projections.
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/render/screen.h"
#include "support/headless.h"

namespace eg::test {
namespace {

TEST(CameraTest, ScreenPointsAndRaysAgree) {
  // Screen size is shared between tests; the pixel numbers below need the default one, whose
  // middle is 270, 480.
  Screen::reset();
  Headless h;
  Node& n = h.world.createNode("Camera");
  n.setPosition({1, 17.5f, -12.5f});
  n.setEulerAngles({40, 20, 0});
  Camera& cam = n.add<Camera>();
  for (bool ortho : {false, true}) {
    cam.orthographic = ortho;
    SCOPED_TRACE(ortho ? "orthographic" : "perspective");
    // Straight ahead is the middle of the screen.
    const Vec3 ahead = cam.worldToScreenPoint(n.position() + n.forward() * 30.0f);
    EXPECT_NEAR(ahead.x, 270, 0.01f);
    EXPECT_NEAR(ahead.y, 480, 0.01f);
    // The z of a screen point is the distance ahead of the camera in world units, here the 30
    // stepped along forward, not a 0 to 1 depth.
    EXPECT_NEAR(ahead.z, 30, 1e-3f);
    for (Vec3 p : {Vec3{3, 0, 10}, Vec3{-2, 1, 4}, Vec3{0, 0, 0}}) {
      const Vec3 s = cam.worldToScreenPoint(p);
      const Ray ray = cam.screenPointToRay({s.x, s.y});
      // The length of p's projection onto the ray, so ray.at(along) is the ray's nearest point to
      // p. If that is p itself, the ray passes through it. This needs a unit direction, which is
      // checked below.
      const float along = glm::dot(p - ray.origin, ray.direction);
      EXPECT_LT(glm::distance(ray.at(along), p), 1e-3f);
      EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
    }
  }
  // Right of centre on screen is to the camera's right.
  cam.orthographic = false;
  // On the middle row and 230 pixels right of the middle column, so the ray leans sideways alone.
  const Ray right = cam.screenPointToRay({500, 480});
  EXPECT_GT(glm::dot(right.direction, n.right()), 0.1f);
  // A small y must give a ray that leans up: screen y grows downward from the top.
  const Ray top = cam.screenPointToRay({270, 10});
  EXPECT_GT(glm::dot(top.direction, n.up()), 0.1f);
}

TEST(CameraTest, MainCameraIsTheTaggedOneElseTheFirstDrawn) {
  Headless h;
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& menu = h.world.createNode("Menu").add<Camera>();
  // Menu is made first but drawn after Other, which keeps the default depth, so the untagged
  // choice follows depth and not creation.
  menu.depth = 1;
  Camera& other = h.world.createNode("Other").add<Camera>();
  EXPECT_EQ(Camera::main(), &other);
  Node& tagged = h.world.createNode("Main");
  tagged.setTag("MainCamera");
  Camera& main = tagged.add<Camera>();
  // Depth 5 would put this camera last, so it can win by its tag alone.
  main.depth = 5;
  EXPECT_EQ(Camera::main(), &main);
  // An inactive node takes its camera out of both the tag search and the drawing list.
  tagged.setActive(false);
  EXPECT_EQ(Camera::main(), &other);
  EXPECT_EQ(Camera::inDrawingOrder(h.world), (std::vector<Camera*>{&other, &menu}));
}

TEST(CameraTest, DrawingOrderIsByDepthWithTiesInTheOrderCamerasCameOn) {
  Headless h;
  std::vector<Camera*> made;
  // Two pairs share a depth, 0 at indices 1 and 3 and 2 at indices 0 and 4, to show that ties keep
  // creation order.
  for (const float depth : {2.0f, 0.0f, 1.0f, 0.0f, 2.0f, -1.0f}) {
    made.push_back(&h.world.createNode("Camera").add<Camera>());
    made.back()->depth = depth;
  }
  // By depth: -1 is made[5], 0 is made[1] then made[3], 1 is made[2], 2 is made[0] then made[4].
  const std::vector<Camera*> expected{made[5], made[1], made[3], made[2], made[0], made[4]};
  EXPECT_EQ(Camera::inDrawingOrder(h.world), expected);
  // Eight stale entries against six cameras, so both appending to the list and overwriting it
  // without shrinking would show.
  std::vector<Camera*> reused{made[0], made[0], made[0], made[0], made[0], made[0], made[0], made[0]};
  Camera::inDrawingOrder(h.world, reused);
  EXPECT_EQ(reused, expected);  // what the list held before is gone
}

}  // namespace
}  // namespace eg::test
