// The menu templates laid out as the title and level-complete screens use
// them: drawn offscreen, the pieces a player must see show in their colours;
// at every screen shape, from a tall phone to a landscape desktop, every
// piece stays on screen.
#include <gtest/gtest.h>

#include "content/ui_buttons.h"
#include "content/ui_letters.h"
#include "content/ui_meters.h"
#include "content/ui_panels.h"
#include "engine/render/render_fixture.h"
#include "engine/render/text_mesh.h"
#include "state/app_state.h"

namespace {

using eg::Vec2;
using eg::Vec3;

class UiScreensTest : public eg::test::RenderTest {
protected:
  void SetUp() override {
    RenderTest::SetUp();
    AppState::resetForNewProcess();
    camera = &content::ui::makeMenuCamera(root).get<eg::Camera>()->node();
  }

  // Every piece of both screens (the play and next-level buttons share a place).
  void buildScreens() {
    content::makeTitlePanel(root, "Level\nComplete!");
    content::makeStarHolder(root);
    meters = std::make_unique<content::MeterHolder>(content::makeMetersWrapper(root));
    play = &content::makePlayButton(root);
    lower = &content::makeLowerButtons(root);
    content::makeLetterBanner(root, "Banner", "SIDE CANNONS!", content::kSideCannonBannerColor).holder.setActive(true);
  }

  eg::Vec2 pixelOf(Vec3 world, int width, int height) const {
    const eg::Camera& c = *camera->get<eg::Camera>();
    const eg::Mat4 vp = c.projectionMatrix(static_cast<float>(width) / height) * c.viewMatrix();
    const eg::Vec4 clip = vp * eg::Vec4(world, 1);
    return {(clip.x / clip.w + 1) * 0.5f * width, (1 - clip.y / clip.w) * 0.5f * height};
  }

  eg::Node& root = content::ui::node(h.world, nullptr, "MenuRoot");
  eg::Node* camera = nullptr;
  std::unique_ptr<content::MeterHolder> meters;
  ShooterPlayButton* play = nullptr;
  LowerButtons* lower = nullptr;
};

TEST_F(UiScreensTest, EveryPieceStaysOnScreenAtEveryShape) {
  buildScreens();
  h.frames(1);
  struct Shape {
    int width, height;
  };
  for (Shape s : {Shape{540, 960}, Shape{1080, 2520}, Shape{768, 1024}, Shape{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    eg::Screen::setSize(s.width, s.height);
    h.frames(1);  // the menu camera refits
    for (eg::Node* n : h.world.nodes()) {
      if (!n->activeInHierarchy()) continue;
      std::vector<Vec3> corners;
      if (auto* r = n->get<eg::MeshRenderer>(); r && r->mesh())
        for (const Vec3& p : r->mesh()->positions()) corners.push_back(n->transformPoint(p));
      if (auto* t = n->get<eg::TextMesh>())
        for (const Vec3& p : t->mesh().positions()) corners.push_back(n->transformPoint(p));
      for (const Vec3& p : corners) {
        const Vec2 px = pixelOf(p, s.width, s.height);
        ASSERT_TRUE(px.x >= 0 && px.x <= s.width && px.y >= 0 && px.y <= s.height)
            << n->name() << " at " << px.x << "," << px.y;
      }
    }
  }
}

TEST_F(UiScreensTest, ThePlayerSeesButtonsIconsAndMetersInTheirColours) {
  buildScreens();
  auto guns = std::make_shared<GenericMeterData>();
  guns->TotalAmount = 6;
  guns->CurrentAmount = 3;
  guns->BGColor = {0.3529412f, 0.3529412f, 0.3529412f, 1};
  guns->FGColor = {0.14901961f, 0.6313726f, 0, 1};
  guns->TextColor = eg::Color::white();
  meters->gunsUnlocked.Init(guns);
  h.frames(2);

  constexpr int W = 270, H = 480;
  const eg::Image img = draw(W, H);
  const auto at = [&](Vec3 world) {
    const Vec2 p = pixelOf(world, W, H);
    return img.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  const eg::Node& playNode = play->node();
  // The play button's panel beside its arrow, and the arrow.
  EXPECT_TRUE(eg::test::near(at(playNode.transformPoint({0.3f, -0.42f, 0})), AppState::uiPanelBgColor, 0.03f));
  EXPECT_TRUE(eg::test::near(at(playNode.transformPoint({-0.8f, 0, 0})), ArrowButton::kArrowGreen, 0.03f));
  // The gun wall button's tank icon on its panel.
  const eg::Node& tank = lower->Tank->node();
  EXPECT_TRUE(eg::test::near(at(tank.transformPoint({0, -0.19f, 0})), MainScreenButton::kIconYellow, 0.03f));
  EXPECT_TRUE(eg::test::near(at(tank.transformPoint({-0.42f, 0.3f, 0})), AppState::uiPanelBgColor, 0.03f));
  // The guns meter: filled green on the left half, grey on the right.
  const eg::Node& meter = meters->gunsUnlocked.node();
  EXPECT_TRUE(eg::test::near(at(meter.transformPoint({-1.7f, -0.1f, 0})), guns->FGColor, 0.03f));
  EXPECT_TRUE(eg::test::near(at(meter.transformPoint({1.9f, -0.1f, 0})), guns->BGColor, 0.03f));
  // The banner's orange panel at its edge.
  const eg::Node& banner = *root.find("Banner/BgPanel");
  EXPECT_TRUE(eg::test::near(at(banner.transformPoint({0, -0.35f, 0})), content::kSideCannonBannerColor, 0.03f));
}

}  // namespace
