// The missiles of the real play scene and the two power-up buttons: the
// thrust along the up axis, the explosion on any contact with its 30000
// blast, the fall out of the world, the air strike from the button, the
// buttons' twist and their single use.
#include <gtest/gtest.h>

#include <cmath>

#include "actors/missile.h"
#include "actors/side_cannons.h"
#include "content/collision_layers.h"
#include "content/templates.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "play/play_scene_fixture.h"
#include "ui/powerup_buttons.h"

using eg::test::PlayScene;
using GS = AppState::GameState;

namespace {

constexpr eg::Vec3 kAt{80, 0, 80};

// A solid of the given layer under kAt, far from the level's track.
eg::Node& floorAt(eg::World& world, int layer) {
  eg::Node& floor = world.createNode("TestFloor");
  floor.setLayer(layer);
  floor.setPosition(kAt - eg::Vec3{0, 0.5f, 0});
  floor.add<eg::BoxCollider>().setSize({30, 1, 30});
  return floor;
}

// One of the scene's missiles, launched from `from` nose along `euler`.
Missile& launch(eg::Vec3 from, eg::Vec3 euler = {90, 0, 0}) {
  eg::Node& m = *PlayScene::controller().missile1;
  m.setActive(true);
  m.setPosition(from);
  m.setEulerAngles(euler);
  return *m.get<Missile>();
}

float degreesAboutY(const eg::Node& n) {
  const float y = n.localEulerAngles().y;
  return y > 180 ? y - 360 : y;
}

// Into play on the real level: play button, intro, buttons shown.
void playUntilButtonsShow(PlayScene& s) {
  s.frames(2);
  s.tap(*PlayScene::controller().playButton);
  for (int i = 0; i < 400 && !PlayScene::controller().missilePowerupButton->activeSelf(); ++i) s.frames(1);
  // Held before the first structure: unshot, it would end the attempt.
  PlayScene::gun().forwardSpeed = 0;
}

}  // namespace

TEST(Missile, ThrustsAlongItsUpAxisWithItsOwnDrawnForce) {
  PlayScene s;
  s.frames(1);
  Missile& m = launch(kAt + eg::Vec3{0, 20, 0}, {90, 0, 0});  // up axis along +Z
  s.frames(1);
  EXPECT_GE(m.force, Missile::kMinThrust);
  EXPECT_LE(m.force, Missile::kMaxThrust);
  const float drawn = m.force;
  const eg::Vec3 start = m.node().position();
  s.frames(30);
  const eg::Vec3 moved = m.node().position() - start;
  EXPECT_GT(moved.z, 1);
  EXPECT_NEAR(moved.x, 0, 1e-3f);
  EXPECT_LT(moved.y, 0) << "gravity bends its path down";
  EXPECT_FLOAT_EQ(m.force, drawn) << "kept for the scene";
}

TEST(Missile, GoesOffOnTheFirstContactWithAnyColliderAndBlastsAt30000) {
  namespace layer = content::layer;
  for (const int layer : {layer::track, layer::blocks, layer::targets, layer::boss}) {
    PlayScene s;
    s.frames(1);
    floorAt(s.h.world, layer);
    AppState::currentBombBlastPower = 5000;
    Missile& m = launch(kAt + eg::Vec3{0, 3, 0}, {180, 0, 0});  // nose down
    for (int i = 0; i < 120 && !m.exploded(); ++i) s.frames(1);
    ASSERT_TRUE(m.exploded()) << layer;
    EXPECT_FLOAT_EQ(m.force, 0);
    EXPECT_LT(glm::length(m.body->velocity()), 0.5f) << "stopped (gravity acts for the rest of the frame)";
    EXPECT_FALSE(m.capsuleCollider->enabled());
    for (eg::MeshRenderer* r : m.renderers) EXPECT_FALSE(r->enabled());
    EXPECT_FALSE(m.particleEffect->activeSelf());
    EXPECT_TRUE(m.blastRadius->activeSelf());
    EXPECT_FLOAT_EQ(AppState::currentBombBlastPower, Missile::kBlastPower);
    EXPECT_EQ(s.haptics.count(eg::HapticKind::lightImpact), 1);
    s.frames(7);
    EXPECT_FALSE(m.blastRadius->activeSelf()) << "on for 0.1 s of real time";
    EXPECT_TRUE(m.node().activeSelf());
    EXPECT_EQ(s.haptics.count(eg::HapticKind::heavyImpact), 0);
    s.frames(6);
    EXPECT_FALSE(m.node().activeSelf()) << "gone 0.2 s after the contact";
    EXPECT_EQ(s.haptics.count(eg::HapticKind::heavyImpact), 1);
    EXPECT_EQ(s.haptics.count(eg::HapticKind::lightImpact), 1) << "one explosion only";
  }
}

TEST(Missile, ItsBlastThrowsNearbyBlocksAway) {
  PlayScene s;
  s.frames(1);
  floorAt(s.h.world, content::layer::track);
  eg::Node& block = content::cubeShape(s.h.world);
  block.setPosition(kAt + eg::Vec3{3, 0.5f, 0});
  s.frames(20);
  Missile& m = launch(kAt + eg::Vec3{0, 2.5f, 0}, {180, 0, 0});
  for (int i = 0; i < 120 && !m.exploded(); ++i) s.frames(1);
  ASSERT_TRUE(m.exploded());
  s.frames(30);
  EXPECT_GT(block.position().x, kAt.x + 8);
}

TEST(Missile, FallingBelowMinusTenWithoutTouchingAnythingPutsItAway) {
  PlayScene s;
  s.frames(1);
  Missile& m = launch(kAt + eg::Vec3{0, -9, 0}, {180, 0, 0});
  s.frames(60);
  EXPECT_FALSE(m.node().activeSelf());
  EXPECT_FALSE(m.exploded());
}

TEST(PowerupButtons, TwistFromTheirOwnStartAngles) {
  PlayScene s;
  playUntilButtonsShow(s);
  auto& c = PlayScene::controller();
  ASSERT_TRUE(c.missilePowerupButton->activeSelf());
  ASSERT_TRUE(c.tripleShotPowerupButton->activeSelf());
  s.frames(1);  // their first frame: the clock has barely moved
  EXPECT_NEAR(degreesAboutY(*c.missilePowerupButton), 25, 0.1f);
  EXPECT_NEAR(degreesAboutY(*c.tripleShotPowerupButton), 0, 0.5f);
  // A quarter of the missile's 10.05 s period of game time later, the cosine is near 0.
  const float quarter = 2 * 3.14159265f * 1.6f / 4;
  while (c.missilePowerupButton->get<MissileActivationButton>()->twistParam < quarter) s.frames(1);
  EXPECT_NEAR(degreesAboutY(*c.missilePowerupButton), 0, 1.0f);
  const float t = c.tripleShotPowerupButton->get<TripleShotActivationButton>()->twistParam;
  EXPECT_NEAR(degreesAboutY(*c.tripleShotPowerupButton), 20 * std::sin(t / 1.5f), 0.1f);
}

TEST(PowerupButtons, TheMissileButtonLaunchesTheAirStrikeOnce) {
  PlayScene s;
  playUntilButtonsShow(s);
  auto& c = PlayScene::controller();
  ASSERT_EQ(AppState::gameState, GS::playing);
  eg::Node& button = *c.missilePowerupButton;
  s.tap(button);
  EXPECT_FALSE(button.activeSelf());
  for (eg::Node* m : {c.missile1, c.missile2, c.missile3}) EXPECT_TRUE(m->activeSelf());
  // Each flies ahead on its own thrust and goes off on the track or what stands on it.
  int exploded = 0;
  for (int i = 0; i < 600; ++i) {
    s.frames(1);
    for (eg::Node* m : {c.missile1, c.missile2, c.missile3})
      if (m->activeSelf() && m->get<Missile>()->exploded()) ++exploded;
    if (!c.missile1->activeSelf() && !c.missile2->activeSelf() && !c.missile3->activeSelf()) break;
  }
  EXPECT_GT(exploded, 0);
  for (eg::Node* m : {c.missile1, c.missile2, c.missile3}) EXPECT_FALSE(m->activeSelf());
  // Where the button was, a second tap reaches nothing.
  s.tap(button);
  for (eg::Node* m : {c.missile1, c.missile2, c.missile3}) EXPECT_FALSE(m->activeSelf());
}

TEST(PowerupButtons, TheTripleShotButtonBringsTheSideCannonsOnce) {
  PlayScene s;
  playUntilButtonsShow(s);
  auto& c = PlayScene::controller();
  s.tap(*c.tripleShotPowerupButton);
  EXPECT_FALSE(c.tripleShotPowerupButton->activeSelf());
  EXPECT_EQ(s.haptics.count(eg::HapticKind::success), 1);
  EXPECT_TRUE(c.tripleShotSideCannons->activeSelf());
  EXPECT_TRUE(c.sideCannonLetterHolder->activeSelf());
  EXPECT_FLOAT_EQ(eg::Time::timeScale(), SideCannons::kSlowMotionTimeScale);
  s.frames(89);
  EXPECT_FALSE(c.sideCannonsEnabled);
  s.frames(1);
  EXPECT_TRUE(c.sideCannonsEnabled);
  EXPECT_FLOAT_EQ(PlayScene::gun().forwardSpeed, Gun::normalForwardSpeed * 2.5f);
  EXPECT_FLOAT_EQ(eg::Time::timeScale(), SideCannons::kPlayTimeScale);
}

TEST(PowerupButtons, WithControlsDisabledAReleaseIsIgnored) {
  PlayScene s;
  playUntilButtonsShow(s);
  auto& c = PlayScene::controller();
  AppState::controlsEnabled = false;
  eg::log::Capture log;
  s.tap(*c.missilePowerupButton);
  EXPECT_TRUE(c.missilePowerupButton->activeSelf());
  EXPECT_FALSE(c.missile1->activeSelf());
  EXPECT_TRUE(log.contains("Controls disabled"));
  AppState::controlsEnabled = true;
}
