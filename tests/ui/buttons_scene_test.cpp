// The play, next-level and replay buttons on the real play scene, headless,
// pressed through the input path: when they hand over to the controller and
// what the level flow does then.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "play/play_scene_fixture.h"
#include "ui/main_screen_button.h"
#include "ui/play_buttons.h"

namespace {

using eg::test::Launch;
using eg::test::PlayScene;
using GS = AppState::GameState;

eg::Vec2 screenPointOf(PlayScene& s, const eg::Node& n) {
  const eg::Camera& menu = *s.h.world.find("MenuCamera")->get<eg::Camera>();
  const eg::Vec3 p = menu.worldToScreenPoint(n.position());
  return {p.x, p.y};
}

void press(PlayScene& s, const eg::Node& n) { s.input.injectDown(screenPointOf(s, n)); }
void release(PlayScene& s, const eg::Node& n) { s.input.injectUp(screenPointOf(s, n)); }
void tap(PlayScene& s, const eg::Node& n) {
  press(s, n);
  s.frames(1);
  release(s, n);
}

TEST(PlayButtonOnTheScene, HandsOverEighteenFramesAfterTheReleaseThenShrinksAway) {
  PlayScene s;
  s.frames(2);
  eg::Node& button = *PlayScene::controller().playButton;
  ASSERT_TRUE(button.activeInHierarchy());
  const eg::Vec3 normal = button.localScale();
  tap(s, button);
  s.frames(1);  // the release is taken at the start of this frame
  EXPECT_EQ(s.haptics.count(eg::HapticKind::selection), 1);
  EXPECT_FLOAT_EQ(button.localScale().x, normal.x * 1.1f);
  s.frames(17);
  EXPECT_EQ(AppState::gameState, GS::introScreen);
  s.frames(1);
  EXPECT_EQ(AppState::gameState, GS::playing);  // the intro has begun
  // 0.4 s of real time, then 31 frames of shrinking.
  s.frames(24 + 30);
  EXPECT_TRUE(button.activeSelf());
  EXPECT_LT(button.localScale().x, normal.x * 0.002f);
  s.frames(1);
  EXPECT_FALSE(button.activeSelf());
}

// A second tap while the first one's pulse runs would start a second intro
// (and lift the title panel twice as far).
TEST(PlayButtonOnTheScene, ADoubleTapStartsOneIntro) {
  PlayScene s;
  s.frames(2);
  eg::Node& button = *PlayScene::controller().playButton;
  eg::Node& panel = *PlayScene::controller().titlePanel;
  const float restingY = panel.localPosition().y;
  tap(s, button);
  s.frames(4);
  tap(s, button);
  s.frames(60 * 5);
  EXPECT_EQ(s.haptics.count(eg::HapticKind::selection), 1);
  EXPECT_NEAR(panel.localPosition().y, restingY + 0.6f, 1e-3f) << "lifted once";
}

TEST(PlayButtonOnTheScene, WithControlsDisabledOnlySaysSo) {
  PlayScene s;
  s.frames(2);
  AppState::controlsEnabled = false;
  eg::log::Capture log;
  tap(s, *PlayScene::controller().playButton);
  s.frames(30);
  EXPECT_EQ(log.count("Controls disabled"), 1);
  EXPECT_EQ(log.count("BUTTON PRESSED: "), 0);
  EXPECT_EQ(AppState::gameState, GS::introScreen);
  EXPECT_EQ(s.haptics.total(), 0);
}

TEST(ReplayButtonOnTheScene, OnTheTitleScreenItIsGreyAndDoesNothing) {
  PlayScene s({.highestLevelCompleted = 5});
  s.frames(3);
  const MainScreenButton& replay = *PlayScene::controller().lowerButtons->Restart;
  ASSERT_TRUE(replay.node().activeInHierarchy());
  EXPECT_EQ(replay.bgMesh->mesh()->colors().front(), MainScreenButton::kGreyBackground);
  eg::log::Capture log;
  tap(s, replay.node());
  EXPECT_EQ(s.framesUntilReload(120), -1);
  EXPECT_EQ(log.count("BUTTON PRESSED: REPLAY"), 1);
  EXPECT_FALSE(AppState::restartLevel);
  EXPECT_EQ(AppState::HighestLevelCompleted(), 5);
}

TEST(ReplayButtonOnTheScene, AtTheLevelsEndItPlaysTheSameLevelAgain) {
  PlayScene s({.highestLevelCompleted = 5});
  s.frames(3);
  AppState::gameState = GS::levelComplete;
  const int level = AppState::getCurrentLevelNumber();
  const uint64_t generation = s.h.world.sceneGeneration();
  press(s, PlayScene::controller().lowerButtons->Restart->node());
  s.frames(1);  // the press reloads the scene at the end of its frame
  EXPECT_EQ(s.h.world.sceneGeneration(), generation + 1);
  EXPECT_EQ(AppState::HighestLevelCompleted(), 5);
  s.frames(1);
  EXPECT_EQ(AppState::getCurrentLevelNumber(), level);
  EXPECT_EQ(AppState::gameState, GS::playing);  // straight into the intro
}

TEST(NextLevelButtonOnTheScene, PulsesThenMovesOnToTheNextLevel) {
  PlayScene s({.highestLevelCompleted = 5});
  s.frames(3);
  AppState::gameState = GS::levelComplete;
  eg::Node& button = *PlayScene::controller().nextLevelButton;
  button.setActive(true);  // as the level-complete sequence shows it
  s.frames(1);
  tap(s, button);
  s.frames(1);
  EXPECT_EQ(s.haptics.count(eg::HapticKind::selection), 1);
  EXPECT_EQ(s.framesUntilReload(30), 18);
  EXPECT_EQ(AppState::HighestLevelCompleted(), 6);
  EXPECT_EQ(AppState::getCurrentLevelNumber(), 7);
}

}  // namespace
