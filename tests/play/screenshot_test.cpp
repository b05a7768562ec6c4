// What a player must see, drawn offscreen from the real play scene: on the
// title screen the title's white words on the green panel, the play
// button's green arrow and the menu row's yellow icons; in play the sky
// above the track, the track ahead of the gun, the gun near the bottom
// centre and the progress bar across the top; a replay's banner in the
// bottom centre, over it all; an enemy gun's shot leaving its muzzle and
// the gun blowing apart (EG_ENEMY_PICTURES=DIR writes those two pictures).
// Colours are compared with a tolerance (lighting, blending, 8-bit
// read-back), never byte for byte.
#include <gtest/gtest.h>

#include "actors/enemy_bullet.h"
#include "actors/enemy_gun.h"
#include "actors/generic_gun.h"
#include "content/replay_banner.h"
#include "content/templates.h"
#include "engine/render/camera.h"
#include "engine/render/graphics_context.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "level/color_scheme.h"
#include "level/level_item_factory.h"
#include "play/autoplay_bot.h"
#include "play/play_scene_fixture.h"
#include "ui/main_screen_button.h"
#include "ui/play_buttons.h"

using eg::test::PlayScene;

namespace {

constexpr int kWidth = 540, kHeight = 960;

struct Box {
  int x0, y0, x1, y1;  // pixels, top-left origin, inclusive
};

// A box of half-size (hw, hh) around where `camera` shows `world`, clipped to the picture.
Box around(const eg::Camera& camera, eg::Vec3 world, int hw, int hh) {
  const eg::Vec3 p = camera.worldToScreenPoint(world);
  const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
  return {std::max(x - hw, 0), std::max(y - hh, 0), std::min(x + hw, kWidth - 1), std::min(y + hh, kHeight - 1)};
}

// The share of a box's pixels within `tolerance` of `colour` in every channel.
float share(const eg::Image& image, Box b, eg::Color colour, float tolerance) {
  int hits = 0, all = 0;
  for (int y = b.y0; y <= b.y1; ++y)
    for (int x = b.x0; x <= b.x1; ++x) {
      const eg::Color c = image.pixel(x, y);
      ++all;
      if (std::abs(c.r - colour.r) <= tolerance && std::abs(c.g - colour.g) <= tolerance &&
          std::abs(c.b - colour.b) <= tolerance)
        ++hits;
    }
  return all ? static_cast<float>(hits) / static_cast<float>(all) : 0;
}

eg::Camera& cameraDrawing(const eg::World& world, int layer) {
  for (eg::Camera* c : eg::Camera::inDrawingOrder(world))
    if (c->drawsLayer(layer)) return *c;
  ADD_FAILURE() << "no camera draws layer " << layer;
  return *eg::Camera::main();
}

// The real scene and a renderer drawing it offscreen at a portrait phone's size.
class ScenePicture : public ::testing::Test {
protected:
  void SetUp() override {
    context = eg::GraphicsContext::openOffscreen(kWidth, kHeight);
    ASSERT_TRUE(context) << "no offscreen OpenGL 3.3 context";
    launch({.seed = 11});
  }
  // A fresh scene for the renderer, from the stored progress and state given.
  void launch(eg::test::Launch l) {
    renderer.reset();
    scene.reset();
    scene = std::make_unique<PlayScene>(l);
    eg::Screen::setSize(kWidth, kHeight);
    renderer = std::make_unique<eg::Renderer>(scene->h.world, *context);
    renderer->setDrawsToWindow(false);
  }
  void TearDown() override {
    renderer.reset();
    scene.reset();
  }
  eg::Image draw() { return renderer->drawToImage(kWidth, kHeight); }

  std::unique_ptr<eg::GraphicsContext> context;
  std::unique_ptr<PlayScene> scene;
  std::unique_ptr<eg::Renderer> renderer;
};

constexpr eg::Color kWhite{1, 1, 1, 1};
constexpr eg::Color kIconYellow{1, 0.92156863f, 0.015686275f, 1};

// The share of a box's pixels in fire colours: bright red-to-yellow.
float fireShare(const eg::Image& image, Box b) {
  int hits = 0, all = 0;
  for (int y = b.y0; y <= b.y1; ++y)
    for (int x = b.x0; x <= b.x1; ++x, ++all) {
      const eg::Color c = image.pixel(x, y);
      hits += c.r > 0.8f && c.g > 0.25f && c.g < c.r && c.b < 0.5f;
    }
  return all ? static_cast<float>(hits) / static_cast<float>(all) : 0;
}

// The picture, also written as NAME.png into $EG_ENEMY_PICTURES when that is set.
void keep(const eg::Image& image, const char* name) {
  if (const char* dir = std::getenv("EG_ENEMY_PICTURES")) image.writePng(std::string(dir) + "/" + name + ".png");
}

}  // namespace

TEST_F(ScenePicture, TitleScreenShowsTitlePlayButtonAndMenuRow) {
  scene->frames(30);
  ShooterPlaySceneController& c = PlayScene::controller();
  const eg::Image image = draw();
  const eg::Camera& menu = cameraDrawing(scene->h.world, c.playButton->layer());

  // The title's two words: white letters on the green panel.
  const Box title = around(menu, c.titleText->node().position(), 170, 70);
  EXPECT_GT(share(image, title, kWhite, 0.05f), 0.08f);
  EXPECT_GT(share(image, title, AppState::uiPanelBgColor, 0.05f), 0.25f);
  // The play button: its green arrow on the panel colour.
  const Box play = around(menu, c.playButton->position(), 120, 45);
  EXPECT_GT(share(image, play, ArrowButton::kArrowGreen, 0.05f), 0.03f);
  EXPECT_GT(share(image, play, AppState::uiPanelBgColor, 0.05f), 0.25f);
  // The menu row's yellow icons.
  const Box row = around(menu, c.lowerButtons->node().position(), 200, 50);
  EXPECT_GT(share(image, row, kIconYellow, 0.06f), 0.03f);
}

TEST_F(ScenePicture, PlayShowsSkyTrackGunAndProgressBar) {
  AutoplayBot& bot = AutoplayBot::create(scene->h.world);
  bot.maxAttempts = 1;
  // Past the intro's fade from white, before the first turn of level 1.
  scene->frames(420);
  ShooterPlaySceneController& c = PlayScene::controller();
  ASSERT_EQ(AppState::gameState, AppState::GameState::playing);
  const eg::Image image = draw();
  const eg::Camera& main = *eg::Camera::main();
  const ColorScheme* scheme = ColorSchemeLoader::schemeForLevel(1);
  ASSERT_NE(scheme, nullptr);

  // Sky on both sides of the track ahead, below the title panel.
  const Box skyBand{0, 200, kWidth - 1, 260};
  EXPECT_GT(share(image, skyBand, main.backgroundColor, 0.04f), 0.3f);
  // The track right in front of the camera fills the lower middle.
  const Box road{200, 860, 340, 950};
  EXPECT_GT(share(image, road, scheme->floorColor, 0.12f), 0.6f);
  // The gun near the bottom centre, in its own colours.
  const Box gun = around(main, c.gun->position(), 45, 45);
  EXPECT_GT(gun.y0, kHeight / 2);
  EXPECT_NEAR((gun.x0 + gun.x1) / 2, kWidth / 2, kWidth / 10);
  ASSERT_NE(c.gunScript->currentGun, nullptr);
  EXPECT_GT(share(image, gun, c.gunScript->currentGun->bodyColor(), 0.12f), 0.05f);
  // The progress bar's white ends with the level numbers, at the top.
  const eg::Camera& menu = cameraDrawing(scene->h.world, c.progressMeterOuter->node().layer());
  for (const eg::MeshRenderer* end : {c.leftSphere, c.rightSphere}) {
    const Box disc = around(menu, end->node().position(), 14, 14);
    EXPECT_LT(disc.y1, kHeight / 10);
    EXPECT_GT(share(image, disc, kWhite, 0.05f), 0.5f);
  }
}

TEST_F(ScenePicture, ReplayBannerShowsAtTheBottomCentreAndStaysAcrossSceneLoads) {
  content::showReplayBanner(scene->h.world, 2);
  const eg::TextMesh* text = scene->h.world.findComponent<eg::TextMesh>();
  for (const eg::TextMesh* t : scene->h.world.findComponents<eg::TextMesh>())
    if (t->node().name() == "ReplayBannerText") text = t;
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "REPLAY 2x");
  scene->h.world.loadScene(scene->h.world.sceneName());
  scene->frames(30);
  const eg::Image image = draw();
  EXPECT_GT(
      share(image, {kWidth / 2 - 80, kHeight - 45, kWidth / 2 + 80, kHeight - 1}, content::kReplayBannerColor, 0.1f),
      0.05f);
  // Only there: the corners of the view are the game's.
  EXPECT_LT(share(image, {0, kHeight - 45, 150, kHeight - 1}, content::kReplayBannerColor, 0.1f), 0.01f);
}

// ---------------------------------------------------------------- enemy guns
// An enemy gun beside the lane ahead of the gun in play, turned in towards it.
class EnemyGunPicture : public ScenePicture {
protected:
  void SetUp() override {
    ScenePicture::SetUp();
    launch({.state = AppState::GameState::died, .seed = 11});  // a replay: straight into the intro
    scene->frames(230);                                        // through the intro's fade from white
    ASSERT_EQ(AppState::gameState, AppState::GameState::playing);
    LevelItemRecord r;
    r.type = LevelItemType::enemyGun;
    r.floatParam1 = 18;
    r.intParam1 = 10000;  // it fires when the test says
    eg::Node& n = *createLevelItem(scene->h.world, content::levelTemplates(), r, nullptr);
    const Gun& gun = PlayScene::gun();
    n.setPositionAndRotation(gun.node().position() + eg::Vec3{2.2f, 0, 15}, eg::fromEuler(0, 192, 0));
    enemy = n.get<EnemyGun>();
    scene->frames(1);
  }
  EnemyGun* enemy = nullptr;
};

TEST_F(EnemyGunPicture, FiringShowsTheShotLeavingTheMuzzleAndTheBarrelJoltedBack) {
  enemy->frameCountBeforeNextShot = enemy->framesBetweenShots;  // a shot at the next step
  scene->frames(3);
  ShooterPlaySceneController& c = PlayScene::controller();
  ASSERT_EQ(c.enemyShotIndex, 1);
  const eg::Node& shot = *c.enemyBullets[0];
  EXPECT_LT(enemy->cylinder->localPosition().z, enemy->cylinderNormalPosition.z - 0.2f) << "still jolted back";
  const eg::Image image = draw();
  keep(image, "enemy_gun_firing");
  const eg::Camera& main = *eg::Camera::main();
  // The shot: its red ball and orange ring, unlit, bright against the track
  // (the distance haze lightens them a little).
  const EnemyBullet* look = shot.get<EnemyBullet>();
  ASSERT_NE(look, nullptr);
  const Box ball = around(main, shot.position(), 9, 9);
  EXPECT_GT(share(image, ball, look->sphereColor, 0.12f), 0.1f);
  EXPECT_GT(share(image, ball, look->ringColor, 0.12f), 0.03f);
  // The turret: its dark red body, lit.
  const Box body = around(main, enemy->cube->position(), 20, 14);
  EXPECT_GT(share(image, body, enemy->cubeColor, 0.15f), 0.15f);
}

TEST_F(EnemyGunPicture, BlowingApartShowsFireAndDebrisWhereTheTurretStood) {
  const eg::Vec3 at = enemy->node().position();
  for (int i = 0; i < 4; ++i) {
    scene->shootAndWait(at + eg::Vec3{0, 0.5f, -1.8f});
    scene->frames(1);
  }
  ASSERT_TRUE(enemy->died);
  scene->frames(3);
  const eg::Image image = draw();
  keep(image, "enemy_gun_blowing_apart");
  const eg::Camera& main = *eg::Camera::main();
  EXPECT_GT(fireShare(image, around(main, at + eg::Vec3{0, 0.5f, 0}, 30, 30)), 0.1f);
  // Debris in the body's colour, flying.
  int flying = 0;
  for (const eg::Node* piece : enemy->cubeDebris) flying += piece->activeSelf() && piece->position().y > at.y + 0.6f;
  EXPECT_GT(flying, 2);
}
