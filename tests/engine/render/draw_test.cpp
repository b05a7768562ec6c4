// Drawing offscreen and reading the pixels back: what must be visible is.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"

#include "engine/render/light.h"
#include "engine/render/screen_overlay.h"
#include "render_fixture.h"

namespace eg::test {
namespace {

constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kYellow{1, 1, 0, 1};

using DrawTest = RenderTest;

TEST_F(DrawTest, CubeShowsItsColourOnTheBackground) {
  addCamera();
  addMesh(primitives::cube(), {0, 0, 0}, kRed);
  const Image img = draw();
  ASSERT_EQ(img.width, 64);
  EXPECT_TRUE(near(img.pixel(32, 32), kRed));
  for (auto [x, y] : {std::pair{1, 1}, {62, 1}, {1, 62}, {62, 62}})
    EXPECT_TRUE(near(img.pixel(x, y), kBlue)) << x << "," << y;
}

TEST_F(DrawTest, AWorldDrawsOnlyItsOwnRenderables) {
  addCamera();
  {
    World other;  // a second world alive beside this one, with a cube in view
    other.createNode("Other cube").add<MeshRenderer>(primitives::cube(), Material::defaultUnlit());
    EXPECT_TRUE(near(draw().pixel(32, 32), kBlue));
  }
  addMesh(primitives::cube(), {0, 0, 0}, kRed);
  EXPECT_TRUE(near(draw().pixel(32, 32), kRed));
}

TEST_F(DrawTest, WorldAxesAreLeftHanded) {
  // +X shows on the right, +Y at the top, nearer things cover farther ones.
  addCamera();
  addMesh(primitives::cube(), {1.5f, 0, 0}, kRed);
  addMesh(primitives::cube(), {0, 1.5f, 0}, kYellow);
  addMesh(primitives::cube(0.5f), {0, 0, -1}, Color::green());
  addMesh(primitives::cube(2), {0, 0, 3}, Color::white());
  const Image img = draw();
  EXPECT_TRUE(near(img.pixel(32 + 14, 32), kRed));
  EXPECT_TRUE(near(img.pixel(32 - 14, 32), kBlue));
  EXPECT_TRUE(near(img.pixel(32, 32 - 14), kYellow));
  EXPECT_TRUE(near(img.pixel(32, 32 + 14), kBlue));
  EXPECT_TRUE(near(img.pixel(32, 32), Color::green()));
  EXPECT_TRUE(near(img.pixel(32 + 7, 32 + 7), Color::white()));
}

TEST_F(DrawTest, BackFacesAreNotDrawn) {
  addCamera();
  // A card facing the camera shows; the same card turned away does not.
  addMesh(primitives::quad(2, 2), {-1.5f, 0, 0}, kRed);
  MeshRenderer& away = addMesh(primitives::quad(2, 2), {1.5f, 0, 0}, kRed);
  away.node().setEulerAngles({0, 180, 0});
  const Image img = draw();
  EXPECT_TRUE(near(img.pixel(32 - 16, 32), kRed));
  EXPECT_TRUE(near(img.pixel(32 + 16, 32), kBlue));
}

TEST_F(DrawTest, LitFacesTowardTheLightAreBrighter) {
  addCamera();
  addMesh(primitives::cube(2), {0, 0, 0}, Color::white(), Material::defaultLit());
  Node& lightNode = h.world.createNode("Light");
  Light& light = lightNode.add<Light>();
  light.intensity = 0.6f;
  light.ambient = {0.3f, 0.3f, 0.3f, 1};
  lightNode.setEulerAngles({0, 0, 0});  // shines along +Z, onto the face we see
  const float facing = draw().pixel(32, 32).r;
  lightNode.setEulerAngles({0, 180, 0});  // shines at the far side
  const float away = draw().pixel(32, 32).r;
  EXPECT_NEAR(facing, 0.9f, 0.03f);
  EXPECT_NEAR(away, 0.3f, 0.03f);
}

TEST_F(DrawTest, OverlayAtWhiteCoversAtBlackLeavesTheView) {
  addCamera();
  addMesh(primitives::cube(), {0, 0, 0}, kRed);
  const Image before = draw();
  Node& fade = h.world.createNode("Whiteout");
  ScreenOverlay& overlay = fade.add<ScreenOverlay>();
  overlay.material->color = Color::black();
  const Image black = draw();
  EXPECT_EQ(black.rgba, before.rgba);
  EXPECT_EQ(renderer->stats().drawCalls, 1) << "a fade at black costs nothing";
  overlay.material->color = Color::white();
  const Image white = draw();
  for (auto [x, y] : {std::pair{32, 32}, {1, 1}, {62, 62}})
    EXPECT_TRUE(near(white.pixel(x, y), Color::white())) << x << "," << y;
  EXPECT_EQ(renderer->stats().drawCalls, 0) << "nor does what a whiteout hides";
  overlay.material->color = Color{0.5f, 0.5f, 0.5f, 1};
  EXPECT_TRUE(near(draw().pixel(1, 1), {0.5f, 0.5f, 1, 1}));
  EXPECT_EQ(renderer->stats().drawCalls, 2);
  fade.setActive(false);
  EXPECT_EQ(draw().rgba, before.rgba);
}

// What a whiteout or a later camera's colour clear hides is left out, but
// never what a later camera still depth-tests against.
TEST_F(DrawTest, HiddenLayersAreLeftOutUnlessALaterCameraReadsTheirDepth) {
  addCamera().cullingMask = ~layerMask({20});
  addMesh(primitives::cube(), {0, 0, 0}, kRed);
  h.world.createNode("Whiteout").add<ScreenOverlay>().material->color = Color::white();
  // A second camera at the same place, drawing a big yellow card behind the cube.
  Camera& top = addCamera();
  top.depth = 1;
  top.cullingMask = layerMask({20});
  MeshRenderer& card = addMesh(primitives::quad(4, 4), {0, 0, 3}, kYellow);
  card.node().setLayer(20);

  top.clear = Camera::Clear::depthOnly;
  Image img = draw();
  EXPECT_TRUE(near(img.pixel(32, 32), kYellow));
  EXPECT_EQ(renderer->stats().drawCalls, 1);
  top.clear = Camera::Clear::color;
  img = draw();
  EXPECT_TRUE(near(img.pixel(32, 32), kYellow));
  EXPECT_TRUE(near(img.pixel(1, 1), kBlue));
  EXPECT_EQ(renderer->stats().drawCalls, 1);
  // Keeping the depth, the card stays behind the hidden cube.
  top.clear = Camera::Clear::nothing;
  img = draw();
  EXPECT_TRUE(near(img.pixel(32, 32), Color::white()));
  EXPECT_TRUE(near(img.pixel(20, 20), kYellow));
  EXPECT_EQ(renderer->stats().drawCalls, 3);
}

TEST_F(DrawTest, FogBlendsDistantThingsToItsColour) {
  Camera& cam = addCamera();
  cam.fog = {true, Color{0.5f, 0.5f, 0.5f, 1}, 10, 20};
  MeshRenderer& near_ = addMesh(primitives::cube(), {0, 0, 0}, kRed);
  EXPECT_TRUE(near(draw().pixel(32, 32), kRed));
  near_.node().setPosition({0, 0, 40});
  near_.node().setLocalScale(8);
  EXPECT_TRUE(near(draw().pixel(32, 32), {0.5f, 0.5f, 0.5f, 1}));
  near_.node().setLocalScale(1);
  near_.node().setPosition({0, 0, 10});  // front face 14.5 from the camera: 45% fog
  EXPECT_TRUE(near(draw().pixel(32, 32), {0.775f, 0.225f, 0.225f, 1}, 0.03f));
}

TEST_F(DrawTest, MenuCameraDrawsItsLayerOnTop) {
  Camera& main = addCamera();
  main.cullingMask = ~layerMask({20});
  Camera& menu = addCamera({0, 0, -20});
  menu.clear = Camera::Clear::depthOnly;
  menu.cullingMask = layerMask({20});
  menu.depth = 1;
  addMesh(primitives::cube(2), {0, 0, -2}, kRed);  // close to the main camera
  MeshRenderer& button = addMesh(primitives::quad(1, 1), {0, 0, 0}, kYellow);
  button.node().setLayer(20);
  const Image img = draw();
  // Seen from 20 away the button is small but in front of everything.
  EXPECT_TRUE(near(img.pixel(32, 32), kYellow));
  EXPECT_TRUE(near(img.pixel(32 + 8, 32), kRed));
  menu.node().setActive(false);
  EXPECT_TRUE(near(draw().pixel(32, 32), kRed));
}

TEST_F(DrawTest, TransparentVertexAlphaMixes) {
  addCamera();
  MeshRenderer& glass =
      addMesh(primitives::quad(4, 4), {0, 0, 0}, Color{1, 0, 0, 0.5f}, Material::make(Shading::unlit, Blend::alpha));
  (void)glass;
  EXPECT_TRUE(near(draw().pixel(32, 32), {0.5f, 0, 0.5f, 1}, 0.03f));
}

TEST_F(DrawTest, ManyBlocksAreFewDrawCallsAndOffViewOnesAreCulled) {
  addCamera({0, 5, -30});
  auto cube = primitives::cube();
  for (int i = 0; i < 500; ++i) {
    MeshRenderer& r = addMesh(cube, {float(i % 25) - 12, float(i / 25) * 0.5f, 10}, kRed,
                              i % 2 ? Material::defaultLit() : Material::defaultUnlit());
    r.mutableMesh().setColor(Color{float(i) / 500, 0, 0, 1});
  }
  addMesh(cube, {0, 0, -60}, kRed);  // behind the camera
  draw();
  EXPECT_EQ(renderer->stats().pieces, 500);
  EXPECT_LE(renderer->stats().drawCalls, 4);
  EXPECT_EQ(renderer->stats().triangles, 500 * 12);
}

TEST_F(DrawTest, BigMeshesDrawOnTheirOwnAndFollowChanges) {
  addCamera();
  MeshRenderer& ball = addMesh(primitives::sphere(2, 64, 32), {0, 0, 0}, kRed);
  ASSERT_GT(ball.mesh()->vertexCount(), DrawList::kStandaloneVertices);
  EXPECT_TRUE(near(draw().pixel(32, 32), kRed));
  ball.mutableMesh().setColor(kYellow);
  EXPECT_TRUE(near(draw().pixel(32, 32), kYellow));
  ball.node().setPosition({0, 10, 0});
  EXPECT_TRUE(near(draw().pixel(32, 32), kBlue));
}

TEST_F(DrawTest, PicturesBecomePngFiles) {
  addCamera();
  addMesh(primitives::cube(), {0, 0, 0}, kRed);
  const std::string path = ::testing::TempDir() + "draw_test.png";
  ASSERT_TRUE(draw(48, 32).writePng(path));
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 60u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  std::remove(path.c_str());

  log::Capture capture;
  EXPECT_FALSE(draw(8, 8).writePng("/no/such/dir/shot.png"));
  EXPECT_EQ(capture.count("Screenshot not written"), 1);
  EXPECT_FALSE(Image{}.writePng(path));
  EXPECT_TRUE(draw(0, 10).empty());
}

// A view capped to 3:4 in a landscape picture: the cameras draw only in the
// centred portrait part, a plain border either side, and the view keeps its
// shape (a cube in the middle stays square, not stretched sideways).
TEST_F(DrawTest, ACappedViewIsCentredInAWideTargetWithABorderEitherSide) {
  Screen::setMaxAspect(3.0f / 4.0f);
  Screen::setSize(128, 64);
  EXPECT_EQ(Screen::width(), 48);
  EXPECT_EQ(Screen::height(), 64);
  addCamera();
  addMesh(primitives::cube(), {0, 0, 0}, kRed);
  const Image img = draw(128, 64);
  EXPECT_TRUE(near(img.pixel(64, 32), kRed));
  EXPECT_TRUE(near(img.pixel(42, 32), kBlue));  // inside the view, beside the cube
  EXPECT_TRUE(near(img.pixel(86, 32), kBlue));
  for (int x : {2, 38, 90, 125}) EXPECT_FALSE(near(img.pixel(x, 32), kBlue, 0.3f)) << x;
  // The cube's width on screen equals its height: the projection uses the view's shape.
  int redWide = 0, redTall = 0;
  for (int x = 0; x < 128; ++x) redWide += near(img.pixel(x, 32), kRed);
  for (int y = 0; y < 64; ++y) redTall += near(img.pixel(64, y), kRed);
  EXPECT_NEAR(redWide, redTall, 2);
  // A target narrower than the cap is all view.
  EXPECT_EQ(Screen::viewIn(540, 960).width, 540);
  EXPECT_EQ(Screen::viewIn(768, 1024).x, 0);
  EXPECT_EQ(Screen::viewIn(1280, 720).x, 370);
  Screen::reset();
}

}  // namespace
}  // namespace eg::test
