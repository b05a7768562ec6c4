// The play scene's menus and HUD stay on screen at every screen shape: each
// visible piece on the menu layer projects inside the picture, on the title
// screen and on the level-complete screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "play/play_scene_fixture.h"

using eg::test::PlayScene;
using GS = AppState::GameState;

namespace {
struct Shape {
  int width, height;
};
constexpr Shape kShapes[] = {{540, 960}, {1080, 2340}, {768, 1024}, {960, 540}, {1440, 3200}};

// Names of visible menu pieces that reach outside the picture. Pieces under
// `aboveTheView` must instead lie wholly above it (the title panel in play),
// as must the level-progress panel, which waits hidden above the view.
std::vector<std::string> offScreen(const eg::World& world, const char* aboveTheView = nullptr) {
  const eg::Node* lifted = aboveTheView ? world.find(aboveTheView) : nullptr;
  const eg::Node* sectionPanel = world.find("ProgressMeterHolder");
  const eg::Node* cameraNode = world.find("MenuCamera");
  const eg::Camera& camera = *cameraNode->get<eg::Camera>();
  const eg::Node* sideScreens = world.find("SideScreensFrame");  // beside the view by design
  std::vector<std::string> out;
  for (const eg::MeshRenderer* r : world.findComponents<eg::MeshRenderer>()) {
    const eg::Node& n = r->node();
    if (!r->isActive() || !r->mesh() || !camera.drawsLayer(n.layer())) continue;
    if (sideScreens && n.isDescendantOf(*sideScreens)) continue;
    const eg::Vec3 lo = r->mesh()->boundsMin(), hi = r->mesh()->boundsMax();
    const auto under = [&n](const eg::Node* top) { return top && (&n == top || n.isDescendantOf(*top)); };
    const bool mustBeAbove = under(lifted) || under(sectionPanel);
    for (int corner = 0; corner < 8; ++corner) {
      const eg::Vec3 local{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
      const eg::Vec3 p = camera.worldToScreenPoint(n.transformPoint(local));
      constexpr float kSlack = 1.5f;  // pixels: rounding at the edges
      if (mustBeAbove ? p.y > -kSlack
                      : p.x < -kSlack || p.y < -kSlack || p.x > eg::Screen::width() + kSlack ||
                            p.y > eg::Screen::height() + kSlack) {
        out.push_back(n.parent() ? n.parent()->name() + "/" + n.name() : n.name());
        break;
      }
    }
  }
  return out;
}

}  // namespace

TEST(MenuLayout, TheTitleScreenFitsEveryScreenShape) {
  for (const Shape& shape : kShapes) {
    PlayScene s({.highestLevelCompleted = 3});
    eg::Screen::setSize(shape.width, shape.height);
    s.frames(90);  // the rank screen and the meters have popped in
    EXPECT_EQ(offScreen(s.h.world), std::vector<std::string>{}) << shape.width << "x" << shape.height;
  }
}

TEST(MenuLayout, TheLevelCompleteScreenFitsEveryScreenShape) {
  for (const Shape& shape : kShapes) {
    PlayScene s({.highestLevelCompleted = 3, .state = GS::died});
    eg::Screen::setSize(shape.width, shape.height);
    s.frames(1);
    PlayScene::gun().forwardSpeed = 0;
    s.frames(300);
    // In play the intro has lifted the title panel out of the view.
    EXPECT_EQ(offScreen(s.h.world, "TitlePanelTravel"), std::vector<std::string>{})
        << "play " << shape.width << "x" << shape.height;
    s.finish();
    s.frames(60 * 6);
    EXPECT_TRUE(PlayScene::controller().nextLevelButton->activeSelf());
    EXPECT_EQ(offScreen(s.h.world), std::vector<std::string>{}) << "end " << shape.width << "x" << shape.height;
  }
}
