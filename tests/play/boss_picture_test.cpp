// The boss fight as a player sees it, drawn offscreen from the real play
// scene of a boss level: the walker in its body colour firing a volley down
// the arena at the gun, and its death in a storm of explosions and coins.
// Set EG_BOSS_FIRING_PICTURE or EG_BOSS_DEATH_PICTURE to a .png path to
// keep a picture.
#include <gtest/gtest.h>

#include <cstdlib>

#include "actors/boss.h"
#include "engine/render/camera.h"
#include "engine/render/graphics_context.h"
#include "engine/render/image.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/renderer.h"
#include "play/play_scene_fixture.h"

using eg::test::PlayScene;

namespace {

constexpr int kWidth = 540, kHeight = 960;

// The share of a box's pixels around `world` (half-size hw, hh) that pass `test`.
template <class Test>
float shareAround(const eg::Image& image, eg::Vec3 world, int hw, int hh, Test test) {
  const eg::Vec3 p = eg::Camera::main()->worldToScreenPoint(world);
  int hits = 0, all = 0;
  for (int y = std::max(int(p.y) - hh, 0); y <= std::min(int(p.y) + hh, kHeight - 1); ++y)
    for (int x = std::max(int(p.x) - hw, 0); x <= std::min(int(p.x) + hw, kWidth - 1); ++x) {
      ++all;
      hits += test(image.pixel(x, y));
    }
  return all ? float(hits) / float(all) : 0;
}

bool near(eg::Color a, eg::Color b, float tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Fire and flashes: bright, warm pixels.
bool fiery(eg::Color c) { return c.r > 0.85f && c.g > 0.35f && c.b < 0.6f; }

class BossPicture : public ::testing::Test {
protected:
  void SetUp() override {
    context = eg::GraphicsContext::openOffscreen(kWidth, kHeight);
    ASSERT_TRUE(context) << "no offscreen OpenGL 3.3 context";
    // Level 45: the darkest walker, whose volleys come from all three muzzles.
    scene = std::make_unique<PlayScene>(
        eg::test::Launch{.highestLevelCompleted = 44, .state = AppState::GameState::died, .seed = 5});
    eg::Screen::setSize(kWidth, kHeight);
    renderer = std::make_unique<eg::Renderer>(scene->h.world, *context);
    renderer->setDrawsToWindow(false);
    scene->frames(200);  // through the intro's fade
    boss = scene->h.world.findComponents<Boss>().front();
    // The gun brought up the track to just short of the arena.
    eg::Node& gun = *PlayScene::controller().gun;
    gun.setPosition({0, gun.position().y, boss->node().position().z - 50});
  }
  void TearDown() override {
    renderer.reset();
    scene.reset();
  }
  eg::Image draw() { return renderer->drawToImage(kWidth, kHeight); }
  static void keep(const eg::Image& image, const char* variable) {
    if (const char* out = std::getenv(variable)) image.writePng(out);
  }

  std::unique_ptr<eg::GraphicsContext> context;
  std::unique_ptr<PlayScene> scene;
  std::unique_ptr<eg::Renderer> renderer;
  Boss* boss = nullptr;
};

}  // namespace

TEST_F(BossPicture, TheWalkerFiresAVolleyDownTheArena) {
  // Woken, then the first tick's volley: 0.8 s into it, shots are on their way.
  for (int i = 0; i < 60 && !boss->activated; ++i) scene->frames(1);
  ASSERT_TRUE(boss->activated);
  while (boss->behaviorTickCount < 1) scene->frames(1);
  scene->frames(48);
  const eg::Image image = draw();
  keep(image, "EG_BOSS_FIRING_PICTURE");

  // The walker's hull in its record colour, big in the upper half of the view.
  const eg::Vec3 hull = boss->node().position() + eg::Vec3{0, 2.3f, 0};
  EXPECT_LT(eg::Camera::main()->worldToScreenPoint(hull).y, kHeight / 2);
  EXPECT_GT(shareAround(image, hull, 40, 20, [&](eg::Color c) { return near(c, boss->bodyColor, 0.12f); }), 0.3f);
  // A muzzle flash at one of its guns or shots in the air before it.
  const eg::Vec3 front = boss->node().position() + eg::Vec3{0, 1, -6};
  EXPECT_GT(shareAround(image, front, 120, 70, fiery), 0.002f);
}

TEST_F(BossPicture, ItsDeathFillsTheArenaWithExplosions) {
  for (int i = 0; i < 60 && !boss->activated; ++i) scene->frames(1);
  scene->frames(100);  // the banner has gone; the gun has closed in
  boss->leftGunHp = boss->rightGunHp = 0;
  boss->leftGun->setActive(false);
  boss->rightGun->setActive(false);
  boss->currentCoreHp = 1;
  scene->frames(1);
  // A last bullet into its chest (it backs away, so give the shot a few frames).
  eg::Node& last = scene->shootFrom(boss->node().position() + eg::Vec3{0, 0.95f, -4});
  for (int i = 0; i < 20 && last.activeSelf(); ++i) scene->frames(1);
  ASSERT_TRUE(boss->dying());
  scene->frames(50);  // most of the way through its two seconds
  const eg::Image image = draw();
  keep(image, "EG_BOSS_DEATH_PICTURE");
  EXPECT_GT(shareAround(image, boss->node().position() + eg::Vec3{0, 1.5f, 0}, 90, 70, fiery), 0.05f);
}
