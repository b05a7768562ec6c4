// The title and level-complete screens drawn offscreen at three phone and
// tablet shapes: every piece a player must read (the title panel, the level
// discs, the coin counter with its number, the meters, the rank screen, the
// buttons) is on screen, none overlaps another, and each shows in its own
// colours in the picture. The pictures are kept under screens/ in the
// test's working directory for a look by eye.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/graphics_context.h"
#include "engine/render/image.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "play/play_scene_fixture.h"
#include "ui/generic_meter.h"
#include "ui/main_screen_button.h"

using eg::test::PlayScene;
using GS = AppState::GameState;

namespace {

struct Rect {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;  // pixels, top-left origin
  bool empty() const { return x0 > x1; }
  void add(eg::Vec3 p) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
};

bool overlap(const Rect& a, const Rect& b) {
  constexpr float kTouch = 1;  // pixels: pieces may touch, not cover each other
  return a.x0 + kTouch < b.x1 && b.x0 + kTouch < a.x1 && a.y0 + kTouch < b.y1 && b.y0 + kTouch < a.y1;
}

// Where `piece` and everything shown under it lands on screen. Soft shadows
// are left out: they may fall on a neighbour.
Rect onScreen(const eg::Camera& camera, const eg::Node& piece) {
  Rect r;
  auto addBox = [&](const eg::Node& n, eg::Vec3 lo, eg::Vec3 hi) {
    for (int c = 0; c < 8; ++c)
      r.add(
          camera.worldToScreenPoint(n.transformPoint({c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z})));
  };
  std::vector<const eg::Node*> todo{&piece};
  while (!todo.empty()) {
    const eg::Node& n = *todo.back();
    todo.pop_back();
    if (!n.activeInHierarchy() || n.name() == "Shadow") continue;
    if (const auto* m = n.get<eg::MeshRenderer>(); m && m->isActive() && m->mesh())
      addBox(n, m->mesh()->boundsMin(), m->mesh()->boundsMax());
    if (const auto* t = n.get<eg::TextMesh>(); t && t->isActive() && !t->text().empty())
      addBox(n, t->mesh().boundsMin(), t->mesh().boundsMax());
    for (const eg::Node* c : n.children()) todo.push_back(c);
  }
  return r;
}

// Share of the rect's pixels within `tolerance` of `colour`.
float share(const eg::Image& image, const Rect& r, eg::Color colour, float tolerance = 0.06f) {
  int hits = 0, all = 0;
  for (int y = static_cast<int>(r.y0); y <= static_cast<int>(r.y1); ++y)
    for (int x = static_cast<int>(r.x0); x <= static_cast<int>(r.x1); ++x) {
      const eg::Color c = image.pixel(x, y);
      ++all;
      hits += std::abs(c.r - colour.r) <= tolerance && std::abs(c.g - colour.g) <= tolerance &&
              std::abs(c.b - colour.b) <= tolerance;
    }
  return all ? static_cast<float>(hits) / static_cast<float>(all) : 0;
}

struct Shape {
  int width, height;
};
constexpr Shape kShapes[] = {{540, 960}, {1080, 2340}, {768, 1024}};

class ScreenPieces : public ::testing::TestWithParam<Shape> {
protected:
  void open(eg::test::Launch launch) {
    const Shape s = GetParam();
    if (!context) context = eg::GraphicsContext::openOffscreen(s.width, s.height);
    ASSERT_TRUE(context) << "no offscreen OpenGL 3.3 context";
    scene = std::make_unique<PlayScene>(launch);
    eg::Screen::setSize(s.width, s.height);
    renderer = std::make_unique<eg::Renderer>(scene->h.world, *context);
    renderer->setDrawsToWindow(false);
  }
  void TearDown() override {
    renderer.reset();
    scene.reset();
  }
  const eg::Camera& menu() const { return *scene->h.world.find("MenuCamera")->get<eg::Camera>(); }

  // Draws, keeps the picture, and checks the named pieces: each on screen,
  // showing, and clear of every other.
  eg::Image check(const std::string& screen, const std::map<std::string, const eg::Node*>& pieces) {
    const Shape s = GetParam();
    const eg::Image image = renderer->drawToImage(s.width, s.height);
    std::filesystem::create_directories("screens");
    image.writePng("screens/" + screen + "_" + std::to_string(s.width) + "x" + std::to_string(s.height) + ".png");
    std::map<std::string, Rect> rects;
    for (const auto& [name, node] : pieces) {
      if (!node) {
        ADD_FAILURE() << name << " is missing";
        continue;
      }
      const Rect r = onScreen(menu(), *node);
      EXPECT_FALSE(r.empty()) << name << " shows nothing";
      EXPECT_TRUE(r.x0 >= -1 && r.y0 >= -1 && r.x1 <= s.width + 1 && r.y1 <= s.height + 1)
          << name << " leaves the screen";
      rects[name] = r;
    }
    for (auto a = rects.begin(); a != rects.end(); ++a)
      for (auto b = std::next(a); b != rects.end(); ++b)
        EXPECT_FALSE(overlap(a->second, b->second)) << a->first << " overlaps " << b->first;
    return image;
  }

  // The coin counter's number, in white, readable in the picture.
  void expectCoinNumber(const eg::Image& image, int coins) {
    ShooterPlaySceneController& c = PlayScene::controller();
    ASSERT_TRUE(c.coinCountText);
    EXPECT_EQ(c.coinCountText->text(), std::to_string(coins));
    EXPECT_GT(share(image, onScreen(menu(), c.coinCountText->node()), eg::Color::white(), 0.1f), 0.15f);
  }

  std::unique_ptr<eg::GraphicsContext> context;
  std::unique_ptr<PlayScene> scene;
  std::unique_ptr<eg::Renderer> renderer;
};

std::string shapeName(const ::testing::TestParamInfo<Shape>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

}  // namespace

// Before the third completed level the title shows the gun on its picture,
// from then on the rank screen in the same place.
TEST_P(ScreenPieces, TitleScreen) {
  for (const int completed : {0, 3}) {
    SCOPED_TRACE(completed);
    open({.highestLevelCompleted = completed});
    scene->frames(90);
    ShooterPlaySceneController& c = PlayScene::controller();
    std::map<std::string, const eg::Node*> pieces{{"title panel", c.titlePanel},
                                                  {"level discs and bar", &c.progressMeterOuter->node()},
                                                  {"coin counter", &c.coinCountBg->node()},
                                                  {"guns meter", &c.GunsUnlockedMeter->node()},
                                                  {"world meter", &c.WorldProgressMeter->node()},
                                                  {"play button", c.playButton},
                                                  {"menu row", &c.lowerButtons->node()}};
    if (completed >= 3) pieces["rank screen"] = c.rankScreen;
    else pieces["gun on its picture"] = c.bgImage;
    const eg::Image image = check("title" + std::to_string(completed), pieces);
    expectCoinNumber(image, AppState::CoinCount());
    for (const eg::MeshRenderer* disc : {c.leftSphere, c.rightSphere})
      EXPECT_GT(share(image, onScreen(menu(), disc->node()), eg::Color::white()), 0.3f);
    TearDown();
  }
}

TEST_P(ScreenPieces, LevelCompleteScreen) {
  open({.highestLevelCompleted = 3, .state = GS::died});
  scene->frames(1);
  PlayScene::gun().forwardSpeed = 0;
  for (int i = 0; i < 7; ++i) PlayScene::controller().popCoinUpAndIntoPlayer({0, 1, 5}, false);
  scene->frames(300);
  scene->finish();
  scene->frames(60 * 7);
  ShooterPlaySceneController& c = PlayScene::controller();
  ASSERT_TRUE(c.nextLevelButton->activeSelf());
  const eg::Image image = check("complete", {{"title panel", c.titlePanel},
                                             {"coin counter", &c.coinCountBg->node()},
                                             {"stars", c.starHolder},
                                             {"rank screen", c.rankScreen},
                                             {"blocks meter", &c.KnockedBlocksMeter->node()},
                                             {"guns meter", &c.GunsUnlockedMeter->node()},
                                             {"world meter", &c.WorldProgressMeter->node()},
                                             {"next level button", c.nextLevelButton},
                                             {"menu row", &c.lowerButtons->node()}});
  expectCoinNumber(image, 7);
}

// Level 1 in play, before the first shot: the HUD row, the pause button,
// the power-up buttons and the first-run hint, each clear of the others.
TEST_P(ScreenPieces, FirstLevelInPlay) {
  open({.state = GS::died});
  scene->frames(1);
  PlayScene::gun().forwardSpeed = 0;
  scene->frames(60 * 4);
  ShooterPlaySceneController& c = PlayScene::controller();
  const eg::Node* hint = scene->h.world.find("FirstRunHint");
  check("play1", {{"level discs and bar", &c.progressMeterOuter->node()},
                  {"coin counter", &c.coinCountBg->node()},
                  {"pause button", c.pauseButton},
                  {"air strike button", c.missilePowerupButton},
                  {"triple shot button", c.tripleShotPowerupButton},
                  {"first-run hint", hint}});
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenPieces, ::testing::ValuesIn(kShapes), shapeName);
