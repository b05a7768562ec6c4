// The play scene controller on the real scene, headless: the two set-up
// branches, the swing, the shot cadence and the pool.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/rigid_body.h"
#include "engine/render/text_mesh.h"
#include "engine/render/trail.h"
#include "play/play_scene_fixture.h"
#include "state/player_preferences.h"

using eg::test::Launch;
using eg::test::PlayScene;
using GS = AppState::GameState;

namespace {
eg::Color fade(const ShooterPlaySceneController& c) { return c.whiteoutMaterial->color; }

// Frames at which a shot left, over `frameCount` frames (the first frame is 1).
std::vector<int> shotFrames(PlayScene& s, int frameCount) {
  std::vector<int> out;
  int last = PlayScene::controller().shotIndex;
  for (int f = 1; f <= frameCount; ++f) {
    s.frames(1);
    const int now = PlayScene::controller().shotIndex;
    for (int i = last; i != now; i = (i + 1) % ShooterPlaySceneController::shotPoolSize) out.push_back(f);
    last = now;
  }
  return out;
}
}  // namespace

// ---------------------------------------------------------------- set-up branches
TEST(PlaySceneSetUp, FirstLoadShowsTheTitleScreenWithTheGunStandingStill) {
  PlayScene s({.highestLevelCompleted = 2});
  s.frames(2);
  auto& c = PlayScene::controller();
  EXPECT_EQ(AppState::gameState, GS::introScreen);
  EXPECT_FLOAT_EQ(eg::Time::timeScale(), 2);
  EXPECT_TRUE(c.whiteoutQuad->activeSelf());
  EXPECT_EQ(fade(c), eg::Color::white());
  EXPECT_EQ(PlayScene::gun().forwardSpeed, 0);
  const eg::Vec3 start = c.gun->position();
  s.frames(120);
  EXPECT_EQ(c.gun->position(), start);
  EXPECT_EQ(AppState::gameState, GS::introScreen);
  // The progress bar starts empty with this level and the next at its ends.
  EXPECT_EQ(c.progresMeterInnerHolder->localScale().x, 0);
  ASSERT_NE(c.currentLevelNumberText, nullptr);
  EXPECT_EQ(c.currentLevelNumberText->text(), "3");
  EXPECT_EQ(c.nextLevelNumberText->text(), "4");
}

TEST(PlaySceneSetUp, LaterLoadsGoStraightIntoTheIntro) {
  for (GS state : {GS::died, GS::levelComplete}) {
    PlayScene s({.highestLevelCompleted = 4, .state = state});
    auto& c = PlayScene::controller();
    s.frames(1);
    EXPECT_EQ(AppState::gameState, GS::playing);
    EXPECT_EQ(PlayScene::gun().forwardSpeed, Gun::normalForwardSpeed);
    EXPECT_TRUE(c.waitingToTurnOnGun);
    EXPECT_TRUE(c.loadingSpinner->activeSelf());
    const float z0 = c.gun->position().z;
    s.frames(60);  // one real second: 120 steps of 0.1
    EXPECT_NEAR(c.gun->position().z - z0, 12, 0.15f);
    EXPECT_NEAR(ShooterPlaySceneController::distancePlayerHasTravelled, 12.1f, 0.15f);
    // The camera keeps its offset behind and above the gun.
    const eg::Vec3 offset = c.mainCamera->position() - c.gun->position();
    EXPECT_NEAR(glm::length(offset - ShooterPlaySceneController::kCameraOffset), 0, 0.11f);
    // The fade from white ends 3.1 s and 90 frames in; the spinner is gone after 2.4 s.
    s.frames(230);
    EXPECT_FALSE(c.loadingSpinner->activeSelf());
    EXPECT_FALSE(c.waitingToTurnOnGun);
    EXPECT_FALSE(c.whiteoutQuad->activeSelf());
    EXPECT_EQ(fade(c), eg::Color::black());
  }
}

// ---------------------------------------------------------------- swing
TEST(Swing, FingerDistanceFromTheReferenceTimesDensity) {
  struct Case {
    bool ipad;
    float down, now;
    float degrees;
  };
  // 1080 pixels at 400 dpi: the right edge is (1080 - 540) x 400 x 0.0004 = 86.4 degrees.
  const Case cases[] = {
      {false, 540, 540, 0}, {false, 1080, 1080, 86.4f}, {false, 0, 0, -86.4f},  {false, 900, 700, 25.6f},
      {true, 800, 800, 0},  {true, 800, 900, 16},       {true, 100, 40, -9.6f},
  };
  for (const Case& k : cases) {
    PlayScene s;
    eg::Screen::setSize(1080, 1920);
    eg::Screen::setDpiOverride(400);
    auto& c = PlayScene::controller();
    c.deviceIsIpad = k.ipad;
    c.gunRotOffset = 10;
    s.frames(1);
    s.press(k.down);
    s.frames(1);
    s.move(k.now);
    s.frames(1);
    EXPECT_NEAR(c.gunRotY, k.degrees, 1e-3f) << k.down << " -> " << k.now;
    const eg::Vec3 f = c.gun->forward();
    EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 10 + k.degrees, 1e-3f);
    EXPECT_NEAR(f.y, 0, 1e-6f);
  }
}

TEST(Swing, TheSensitivitySettingScalesTheSwing) {
  for (auto [percent, degrees] : {std::pair{50, 12.8f}, {100, 25.6f}, {200, 51.2f}}) {
    PlayScene s;
    PlayerPreferences::setSwingSensitivityPercent(percent);
    eg::Screen::setSize(1080, 1920);
    eg::Screen::setDpiOverride(400);
    s.frames(1);
    s.press(700);
    s.frames(1);
    s.move(700);
    s.frames(1);
    EXPECT_NEAR(PlayScene::controller().gunRotY, degrees, 1e-3f) << percent;
  }
}

TEST(Swing, ReleaseKeepsTheLastHeading) {
  PlayScene s;
  eg::Screen::setSize(1080, 1920);
  eg::Screen::setDpiOverride(400);
  auto& c = PlayScene::controller();
  s.press(1000);
  s.frames(2);
  const float swung = c.gunRotY;
  const eg::Quat heading = c.gun->rotation();
  s.release();
  s.frames(1);
  s.move(100);  // a move with no finger down swings nothing
  s.frames(3);
  EXPECT_FALSE(c.mouseDown);
  EXPECT_EQ(c.gunRotY, swung);
  EXPECT_EQ(c.gun->rotation(), heading);
}

// ---------------------------------------------------------------- firing
TEST(Firing, HeldFingerFiresFourTimesARealSecondAfterTheHoldOff) {
  PlayScene s({.state = GS::died});
  s.press(270);
  const std::vector<int> frames = shotFrames(s, 60 * 4);
  // Nothing in the 2 s hold-off, then the first expiry after it, then every
  // 30th physics step (15 frames of 1/60 s).
  ASSERT_GE(frames.size(), 7u);
  EXPECT_GT(frames[0], 120);
  EXPECT_LE(frames[0], 120 + 16);
  for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i] - frames[i - 1], 15) << i;
  EXPECT_EQ(s.haptics.count(eg::HapticKind::selection), static_cast<int>(frames.size()));
}

TEST(Firing, AFingerHeldThroughADeathAndTheReloadFiresInTheNewScene) {
  PlayScene s({.state = GS::died});
  s.press(270);
  s.frames(60 * 3);
  ASSERT_FALSE(shotFrames(s, 15).empty());
  eg::Node& block = s.h.world.createNode("Block");
  block.setLayer(Gun::kBlockLayer);
  PlayScene::gun().onTriggerBegin(block.add<eg::BoxCollider>());
  ASSERT_GT(s.framesUntilReload(60 * 3), 0);
  // Still held, never lifted: the new scene's gun fires after its hold-off.
  const std::vector<int> frames = shotFrames(s, 60 * 4);
  ASSERT_FALSE(frames.empty());
  EXPECT_GT(frames[0], 110);
  EXPECT_TRUE(PlayScene::controller().mouseDown);
}

TEST(Firing, ATapSoonAfterAReleaseFiresEarlierThanAHeldFinger) {
  PlayScene s({.state = GS::died});
  s.press(270);
  s.frames(60 * 3);
  ASSERT_EQ(shotFrames(s, 15).size(), 1u);
  while (shotFrames(s, 1).empty()) {
  }
  // Lift in the frame after that shot and put the finger down again at once.
  s.release();
  s.frames(1);
  s.press(270);
  const std::vector<int> next = shotFrames(s, 15);
  ASSERT_EQ(next.size(), 1u);
  // The release gave 0.05 s: six steps, three frames sooner than a held finger.
  EXPECT_EQ(1 + next[0], 12);
}

TEST(Firing, NoShotsOnceTheLevelIsNoLongerPlaying) {
  PlayScene s({.state = GS::died});
  s.press(270);
  s.frames(60 * 3);
  AppState::gameState = GS::levelComplete;
  EXPECT_TRUE(shotFrames(s, 60).empty());
}

TEST(Firing, TheHundredAndFirstShotReusesSlotZero) {
  PlayScene s({.state = GS::died});
  s.frames(60 * 3);
  auto& c = PlayScene::controller();
  for (int i = 0; i < 101; ++i) c.fireBullet(*c.bulletSpawnPoint, false);
  EXPECT_EQ(c.shotIndex, 1);
  eg::Node& first = *c.bullets[0];
  EXPECT_TRUE(first.activeSelf());
  EXPECT_NEAR(glm::length(first.position() - c.bulletSpawnPoint->position()), 0, 1e-4f);
  const eg::Vec3 v = c.bulletRigidBodies[0]->velocity();
  EXPECT_NEAR(glm::length(v - c.bulletSpawnPoint->forward() * 50.0f), 0, 1e-3f);
  // The reused trail was collapsed onto the muzzle and stays off for 0.04 s.
  eg::Trail* trail = c.bulletTrails[0];
  ASSERT_NE(trail, nullptr);
  EXPECT_FALSE(trail->enabled());
  for (int i = 0; i < trail->positionCount(); ++i)
    EXPECT_NEAR(glm::length(trail->position(i) - c.bulletSpawnPoint->position()), 0, 1e-4f);
  s.frames(3);
  EXPECT_TRUE(trail->enabled());
}

TEST(Firing, ShotsLeaveFasterInATurnAndWithTheSideCannons) {
  PlayScene s({.state = GS::died});
  s.frames(60 * 3);
  auto& c = PlayScene::controller();
  const struct {
    bool turn, sideCannons;
    float speed;
  } cases[] = {{false, false, 50}, {true, false, 75}, {false, true, 75}, {true, true, 112.5f}};
  for (const auto& k : cases) {
    ShooterPlaySceneController::doing_THE_TURN_sequence = k.turn;
    c.sideCannonsEnabled = k.sideCannons;
    const int slot = c.shotIndex;
    c.fireBullet(*c.bulletSpawnPoint, false);
    EXPECT_NEAR(glm::length(c.bulletRigidBodies[slot]->velocity()), k.speed, 1e-3f);
  }
  ShooterPlaySceneController::doing_THE_TURN_sequence = false;
}

TEST(Firing, HoldOffAndAFinishedGunFireNothing) {
  PlayScene s({.state = GS::died});
  s.frames(1);
  auto& c = PlayScene::controller();
  c.fireBullet(*c.bulletSpawnPoint, true);  // in the hold-off: not even a sound or a tick
  EXPECT_EQ(c.shotIndex, 0);
  EXPECT_EQ(s.haptics.total(), 0);
  s.frames(60 * 3);
  PlayScene::gun().reachedTheFinish = true;
  c.fireBullet(*c.bulletSpawnPoint, true);
  EXPECT_EQ(c.shotIndex, 0);
  EXPECT_EQ(s.haptics.total(), 0);
}

TEST(Firing, ABulletShrinksAwayThreeSecondsAfterItsLaunch) {
  PlayScene s({.state = GS::died});
  s.frames(60 * 3);
  auto& c = PlayScene::controller();
  eg::Node& b = *c.bullets[0];
  const eg::Vec3 scale = b.localScale();
  c.fireBullet(*c.bulletSpawnPoint, false);
  s.frames(180);
  EXPECT_TRUE(b.activeSelf());
  s.frames(19);  // the wait's frame, then 18 frames of shrinking
  EXPECT_FALSE(b.activeSelf());
  EXPECT_EQ(b.localScale(), scale);
}
