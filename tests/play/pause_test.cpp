// Pausing play and the back key, on the real scene headless: the back key
// (or the pause button) stops everything and shows the overlay, the overlay's
// buttons resume, switch the sound and quit to the title, and the back key
// closes the side screens and the name entry before it pauses anything.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/input/screen_keyboard.h"
#include "engine/render/text_mesh.h"
#include "play/play_scene_fixture.h"
#include "state/player_preferences.h"
#include "ui/username_screen.h"

using eg::test::Launch;
using eg::test::PlayScene;
using GS = AppState::GameState;

namespace {

// A level in play, past the intro.
struct Playing : PlayScene {
  Playing() : PlayScene({.highestLevelCompleted = 1, .state = GS::died}) { frames(200); }
  eg::Node& button(const char* name) { return *h.world.find(name); }
  float gunZ() { return gun().node().position().z; }
};

}  // namespace

TEST(Pause, TheBackKeyStopsPlayAndStoresNothingUntilItResumes) {
  Playing s;
  ShooterPlaySceneController& c = PlayScene::controller();
  ASSERT_TRUE(c.pauseButton->activeSelf());
  const int coins = AppState::CoinCount(), progress = AppState::WorldProgress();
  const std::size_t events = s.analytics.events().size();

  s.input.injectBack();
  s.frames(1);
  ASSERT_TRUE(c.gamePaused());
  EXPECT_TRUE(c.pauseScreen->activeSelf());
  EXPECT_FALSE(c.pauseButton->activeSelf());
  const float z = s.gunZ();
  const double time = eg::Time::unscaledTime();
  s.press(270);  // a finger on the dimmed level neither fires nor swings
  s.frames(120);
  s.release();
  s.frames(1);
  EXPECT_EQ(s.gunZ(), z);
  EXPECT_EQ(eg::Time::unscaledTime(), time);
  EXPECT_EQ(AppState::CoinCount(), coins);
  EXPECT_EQ(AppState::WorldProgress(), progress);
  EXPECT_EQ(s.analytics.events().size(), events);
  EXPECT_EQ(AppState::gameState, GS::playing);

  s.input.injectBack();
  s.frames(2);
  EXPECT_FALSE(c.gamePaused());
  EXPECT_FALSE(c.pauseScreen->activeSelf());
  EXPECT_GT(s.gunZ(), z);
}

TEST(Pause, TheOverlaysButtonsResumeSwitchTheSoundAndQuitToTheTitle) {
  Playing s;
  ShooterPlaySceneController& c = PlayScene::controller();
  s.tap(*c.pauseButton);
  ASSERT_TRUE(c.gamePaused());
  ASSERT_TRUE(PlayerPreferences::soundEffectsOn());
  s.tap(s.button("SoundButton"));
  EXPECT_FALSE(PlayerPreferences::soundEffectsOn());
  EXPECT_TRUE(c.gamePaused());
  s.tap(s.button("SoundButton"));
  EXPECT_TRUE(PlayerPreferences::soundEffectsOn());

  const float z = s.gunZ();
  s.tap(s.button("ResumeButton"));
  EXPECT_FALSE(c.gamePaused());
  // The press on RESUME was not a shot: the finger that pressed a button does not fire.
  EXPECT_FALSE(c.mouseDown);
  s.frames(10);
  EXPECT_GT(s.gunZ(), z);

  s.tap(*c.pauseButton);
  const int coins = AppState::CoinCount();
  s.tap(s.button("QuitButton"));
  s.frames(2);
  EXPECT_EQ(AppState::gameState, GS::introScreen);
  EXPECT_TRUE(PlayScene::controller().playButton->activeSelf());
  EXPECT_FALSE(PlayScene::controller().gamePaused());
  EXPECT_EQ(AppState::CoinCount(), coins);
}

TEST(Pause, TheBackKeyClosesSideScreensAndTheNameEntryFirstAndPausesNothingElse) {
  PlayScene s({.highestLevelCompleted = 3});
  s.frames(90);
  ShooterPlaySceneController& c = PlayScene::controller();
  // The title screen: nothing to pause, and back is the system's (a phone leaves the app).
  EXPECT_FALSE(s.input.backHasAUse());
  s.input.injectBack();
  s.frames(1);
  EXPECT_FALSE(c.gamePaused());

  c.openGunwall();
  s.frames(60);
  EXPECT_TRUE(s.input.backHasAUse());
  c.openSettingsPage();
  s.frames(60);
  s.input.injectBack();
  s.frames(60);
  EXPECT_FALSE(c.settingsPageOpen);
  EXPECT_TRUE(c.gunwallOpen);
  s.input.injectBack();
  s.frames(60);
  EXPECT_FALSE(c.gunwallOpen);
  EXPECT_FALSE(s.input.backHasAUse());

  AppState::Username("Ada");
  c.hideRankScreen();
  s.frames(60);
  c.showUsernameScreen();
  s.frames(60);
  ASSERT_TRUE(c.isUsernameScreenActive());
  EXPECT_TRUE(s.input.backHasAUse());
  eg::ScreenKeyboard::instance().type("Bob");
  s.frames(1);
  s.input.injectBack();
  s.frames(90);
  EXPECT_FALSE(c.isUsernameScreenActive());
  EXPECT_TRUE(c.isRankScreenActive());
  EXPECT_EQ(AppState::Username(), "Ada");  // closing is not submitting
  EXPECT_FALSE(c.gamePaused());
  // Nor does the next opening bring back what was typed.
  c.hideRankScreen();
  s.frames(60);
  c.showUsernameScreen();
  s.frames(60);
  EXPECT_EQ(eg::ScreenKeyboard::instance().text(), "Ada");
  EXPECT_EQ(c.usernameScreen->get<UsernameScreen>()->InputText->text(), "Ada");
}

// Nor is back the system's there: a phone's back must not leave the game
// in the middle of a level's end.
TEST(Pause, AWreckOrAFinishedLevelDoesNotPause) {
  Playing s;
  ShooterPlaySceneController& c = PlayScene::controller();
  EXPECT_TRUE(s.input.backHasAUse());
  s.finish();
  s.frames(1);
  s.input.injectBack();
  s.frames(1);
  EXPECT_FALSE(c.gamePaused());
  EXPECT_FALSE(c.pauseButton->activeSelf());
  EXPECT_TRUE(s.input.backHasAUse());
}
