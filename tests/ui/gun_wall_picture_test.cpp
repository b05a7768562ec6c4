// The open gun wall as the player sees it: the real scene drawn offscreen.
// It must cover the title screen (its 3D gun picture reaches towards the
// camera) and show the selected gun's button in the selected colour.
#include <gtest/gtest.h>

#include "support/menu_picture.h"

#include <cstdlib>

#include "engine/render/graphics_context.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "play/play_scene_fixture.h"
#include "ui/gun_wall.h"

using eg::test::PlayScene;

namespace {

constexpr int kWidth = eg::test::kPictureWidth, kHeight = eg::test::kPictureHeight;
using eg::test::pixelAt;

bool near(eg::Color a, eg::Color b) { return eg::test::near(a, b, 0.03f); }

}  // namespace

TEST(GunWallPicture, CoversTheTitleScreenAndShowsTheSelectedGun) {
  auto context = eg::GraphicsContext::openOffscreen(kWidth, kHeight);
  ASSERT_TRUE(context) << "no offscreen OpenGL 3.3 context";
  PlayScene s;
  eg::Screen::setSize(kWidth, kHeight);
  eg::Renderer renderer(s.h.world, *context);
  renderer.setDrawsToWindow(false);
  AppState::CoinCount(5000);
  s.frames(1);
  PlayScene::controller().openGunwall();
  s.frames(120);

  // Between the two columns, where the title's gun picture stands behind the wall.
  const eg::Color backdrop{0.13f, 0.17f, 0.24f, 1};
  const eg::Image before = renderer.drawToImage(kWidth, kHeight);
  for (const float y : {1.2f, 0.6f, -0.5f}) EXPECT_TRUE(near(pixelAt(before, 0, y), backdrop)) << y;
  // A free corner of GUN2's button (right column, top row), then after buying it.
  const float cornerX = 1.38f - 1.05f, cornerY = 1.7f - 0.85f;
  EXPECT_TRUE(near(pixelAt(before, cornerX, cornerY), AppState::uiPanelBgColor));
  for (SelectWeaponButton* b : s.h.world.findComponents<SelectWeaponButton>())
    if (b->GunType == GunTypes::GUN2) b->onPress();
  s.frames(1);
  const eg::Image after = renderer.drawToImage(kWidth, kHeight);
  EXPECT_TRUE(near(pixelAt(after, cornerX, cornerY), AppState::uiSelectedBgColor));
  EXPECT_TRUE(near(pixelAt(after, -cornerX, cornerY), AppState::uiPanelBgColor));  // GUN1's, no longer selected
}

// The notice stands in front of the buttons and their models, its text readable.
TEST(GunWallPicture, TheNotEnoughCoinsNoticeStandsInFrontOfTheButtons) {
  auto context = eg::GraphicsContext::openOffscreen(kWidth, kHeight);
  ASSERT_TRUE(context) << "no offscreen OpenGL 3.3 context";
  PlayScene s;
  eg::Screen::setSize(kWidth, kHeight);
  eg::Renderer renderer(s.h.world, *context);
  renderer.setDrawsToWindow(false);
  s.frames(1);
  PlayScene::controller().openGunwall();
  s.frames(120);
  for (SelectWeaponButton* b : s.h.world.findComponents<SelectWeaponButton>())
    if (b->GunType == GunTypes::GUN6) b->onPress();
  s.frames(40);
  const eg::Image picture = renderer.drawToImage(kWidth, kHeight);
  if (const char* out = std::getenv("EG_NOTICE_PICTURE")) picture.writePng(out);
  const eg::Color red{0.78f, 0.16f, 0.14f, 1};
  EXPECT_TRUE(near(pixelAt(picture, -2.05f, 0.6f), red)) << "the panel's left end, over a button";
  int white = 0;
  for (float x = -1.8f; x < 1.8f; x += 0.02f) white += pixelAt(picture, x, 0.8f).g > 0.9f;
  EXPECT_GT(white, 20) << "the words";
}
