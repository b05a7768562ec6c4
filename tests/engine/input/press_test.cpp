// Presses on colliders: the camera drawn on top gets the first go, the node
// that took the press gets the release wherever the finger lifts.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "support/headless.h"

namespace eg::test {
namespace {

struct PressRecorder : Component {
  int presses = 0, releases = 0;
  void onPress() override { ++presses; }
  void onRelease() override { ++releases; }
};

struct PressTest : ::testing::Test {
  PressTest() {
    Screen::reset();
    Camera& main = addCamera({0, 0, -10}, 0);
    main.cullingMask = ~layerMask({20});
    Camera& menu = addCamera({100, 0, -10}, 1);
    menu.cullingMask = layerMask({20});
    menu.clear = Camera::Clear::depthOnly;
  }
  Camera& addCamera(Vec3 at, int depth) {
    Node& n = h.world.createNode("Camera");
    n.setPosition(at);
    Camera& c = n.add<Camera>();
    c.depth = depth;
    return c;
  }
  PressRecorder& addBox(Vec3 at, int layer, Vec3 size = Vec3{2}) {
    Node& n = h.world.createNode("Box");
    n.setPosition(at);
    n.setLayer(layer);
    n.add<BoxCollider>().setSize(size);
    return n.add<PressRecorder>();
  }
  void tap(Vec2 down, Vec2 up) {
    input.injectDown(down);
    h.frames(1);
    input.injectUp(up);
    h.frames(1);
  }

  Headless h;
  PhysicsSystem physics{h.world};
  Input input{h.world};
  const Vec2 centre{270, 480};
};

TEST_F(PressTest, MenuCameraFirstThenTheWorld) {
  PressRecorder& world = addBox({0, 0, 0}, 0);
  PressRecorder& button = addBox({100, 0, 0}, 20);
  h.frames(1);
  tap(centre, centre);
  EXPECT_EQ(button.presses, 1);
  EXPECT_EQ(button.releases, 1);
  EXPECT_EQ(world.presses, 0);

  // Where the menu shows nothing the world's box takes the press.
  button.node().setActive(false);
  h.frames(1);
  tap(centre, centre);
  EXPECT_EQ(world.presses, 1);
  EXPECT_EQ(world.releases, 1);
  EXPECT_EQ(button.presses, 1);
}

TEST_F(PressTest, ReleaseGoesToTheNodeThatTookThePress) {
  PressRecorder& button = addBox({100, 0, 0}, 20);
  PressRecorder& other = addBox({104, 0, 0}, 20);
  h.frames(1);
  input.injectDown(centre);
  h.frames(1);
  EXPECT_EQ(input.pressedNode(), &button.node());
  input.injectMove({500, 480});
  input.injectUp({500, 480});  // lifted over the other box
  h.frames(2);
  EXPECT_EQ(button.releases, 1);
  EXPECT_EQ(other.presses + other.releases, 0);
  EXPECT_EQ(input.pressedNode(), nullptr);
}

TEST_F(PressTest, NothingHitNothingPressedAndGoneNodesGetNoRelease) {
  // In front of the main camera, but on the menu layer, which it does not draw.
  PressRecorder& unseen = addBox({0, 0, 0}, 20);
  h.frames(1);
  tap(centre, centre);
  EXPECT_EQ(unseen.presses, 0);
  EXPECT_EQ(input.pressedNode(), nullptr);

  PressRecorder& button = addBox({100, 0, 0}, 20);
  h.frames(1);
  tap({10, 10}, {10, 10});  // a corner: both rays miss
  EXPECT_EQ(button.presses, 0);

  input.injectDown(centre);
  h.frames(1);
  EXPECT_EQ(button.presses, 1);
  button.node().destroy();
  h.frames(1);
  input.injectUp(centre);
  h.frames(1);  // the pressed node is gone: nothing to release, nothing breaks
  EXPECT_EQ(input.pressedNode(), nullptr);
}

}  // namespace
}  // namespace eg::test
