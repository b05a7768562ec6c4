// The menu buttons built from their templates and pressed through the input
// path (menu camera ray, collider, press and release): the lower row's show
// and hide rules, colours, greying, logs and the controls gate.
#include <gtest/gtest.h>

#include "content/ui_buttons.h"
#include "engine/core/log.h"
#include "menu_fixture.h"

namespace {

using T = MainScreenButtonTypes;
using eg::log::Capture;

// The first vertex stands for the whole mesh, which must have colours: front() on an empty list is
// undefined.
eg::Color firstVertex(const eg::MeshRenderer* r) { return r->mesh()->colors().front(); }

class ButtonsTest : public eg::test::MenuTest {
protected:
  // Initialised after the MenuTest base, so root is ready by then, and built anew for each test.
  LowerButtons& row = content::makeLowerButtons(root);
  // Looks at the button's own flag, whatever the state of its parents.
  bool shown(const MainScreenButton* b) const { return b->node().activeSelf(); }
};

TEST_F(ButtonsTest, TheRowShowsAndHidesOnlyItsFourPlaces) {
  row.HideAllBut(T::TANK);
  row.ShowButton(T::REPLAY);
  row.ShowButton(T::SETTINGS);
  // The controller's layout: replay, gun wall and settings; no shop.
  EXPECT_TRUE(shown(row.Restart));
  EXPECT_TRUE(shown(row.Tank));
  EXPECT_TRUE(shown(row.Settings));
  EXPECT_FALSE(shown(row.Shop));

  // Settings was shown a moment ago, so ShowAllBut has to hide the one it names, not merely skip
  // it.
  row.ShowAllBut(T::SETTINGS);
  EXPECT_TRUE(shown(row.Restart) && shown(row.Tank) && shown(row.Shop));
  EXPECT_FALSE(shown(row.Settings));

  // Values without a place in the row change nothing, PLAY included.
  for (T other : {T::PLAY, T::GUNWALL_BACK, T::SETTINGS_BACK}) {
    // With no place to spare, all four are hidden, and the opposite call shows all four.
    row.HideAllBut(other);
    EXPECT_FALSE(shown(row.Restart) || shown(row.Tank) || shown(row.Shop) || shown(row.Settings));
    row.ShowAllBut(other);
    EXPECT_TRUE(shown(row.Restart) && shown(row.Tank) && shown(row.Shop) && shown(row.Settings));
  }
  EXPECT_FALSE(shown(row.Play));
}

TEST_F(ButtonsTest, GreyingWaitsTwoFramesAndOnlyChangesColours) {
  h.frames(1);
  MainScreenButton& replay = *row.Restart;
  EXPECT_EQ(firstVertex(replay.bgMesh), AppState::uiPanelBgColor);
  EXPECT_EQ(firstVertex(replay.fgMesh), MainScreenButton::kIconYellow);

  // Grey arrives on the second frame after the call, not the first. The return through
  // colorNormally is immediate: its colours are checked without running another frame.
  replay.greyOut();
  h.frames(1);
  EXPECT_EQ(firstVertex(replay.bgMesh), AppState::uiPanelBgColor);
  h.frames(1);
  EXPECT_EQ(firstVertex(replay.bgMesh), MainScreenButton::kGreyBackground);
  const eg::Color greyIcon{0.41666666f, 0.41666666f, 0.41666666f, 0.8333333f};
  EXPECT_EQ(firstVertex(replay.fgMesh), greyIcon);

  // Still pressable while grey.
  Capture log;
  tap(replay.node());
  EXPECT_EQ(log.count("BUTTON PRESSED: REPLAY"), 1);

  replay.colorNormally();
  EXPECT_EQ(firstVertex(replay.bgMesh), AppState::uiPanelBgColor);
  EXPECT_EQ(firstVertex(replay.fgMesh), MainScreenButton::kIconYellow);
}

TEST_F(ButtonsTest, APressNamesTheButtonAndATitleScreenReplayDoesNothing) {
  row.ShowAllBut(T::TANK);  // the shop takes the gun wall's place
  h.frames(1);
  AppState::gameState = AppState::GameState::introScreen;
  Capture log;
  for (MainScreenButton* b : {row.Restart, row.Shop}) tap(b->node());
  EXPECT_EQ(log.count("BUTTON PRESSED: REPLAY"), 1);
  EXPECT_EQ(log.count("BUTTON PRESSED: SHOP"), 1);
  EXPECT_FALSE(AppState::restartLevel);
  // The controls gate let both presses through, so it is the title screen state that stops the
  // replay.
  EXPECT_EQ(log.count("Controls disabled"), 0);
}

TEST_F(ButtonsTest, WithControlsDisabledAPressIsLoggedAndIgnored) {
  h.frames(1);
  AppState::controlsEnabled = false;
  // At a level's end replay would otherwise restart the level, so only the disabled controls can
  // hold it back here.
  AppState::gameState = AppState::GameState::levelComplete;
  Capture log;
  tap(row.Restart->node());
  EXPECT_EQ(log.count("BUTTON PRESSED: REPLAY"), 1);
  EXPECT_EQ(log.count("Controls disabled"), 1);
  EXPECT_FALSE(AppState::restartLevel);
}

TEST_F(ButtonsTest, EveryButtonOfTheRowTakesItsOwnPress) {
  h.frames(1);
  MainScreenButton& back = content::makeBackButton(root, T::GUNWALL_BACK, {0, 2, 0});
  h.frames(1);
  AppState::controlsEnabled = false;  // names only: no controller here
  for (const MainScreenButton* b : {row.Restart, row.Tank, row.Settings, &back}) {
    // A fresh capture for each tap: one line with this button's name, and one press line in total,
    // mean that no other button answered.
    Capture log;
    tap(b->node());
    EXPECT_EQ(log.count("BUTTON PRESSED: " + std::string(buttonTypeName(b->ButtonType))), 1);
    EXPECT_EQ(log.count("BUTTON PRESSED: "), 1);
  }
  // A tap beside the row reaches no button.
  Capture log;
  input.injectDown({2, 2});
  h.frames(2);
  EXPECT_EQ(log.count("BUTTON PRESSED: "), 0);
}

TEST_F(ButtonsTest, PlayAndNextButtonsAreColouredAndGatedOnRelease) {
  ShooterPlayButton& play = content::makePlayButton(root);
  h.frames(1);
  EXPECT_EQ(firstVertex(play.bgMesh), AppState::uiPanelBgColor);
  EXPECT_EQ(firstVertex(play.arrowMesh), ArrowButton::kArrowGreen);

  AppState::controlsEnabled = false;
  Capture log;
  tap(play.node());
  EXPECT_EQ(log.count("Controls disabled"), 1);
  // The lower row logs its name even when the gate refuses the press. A refused play button logs
  // no name, gives no haptic and keeps its scale, so its pulse has not begun.
  EXPECT_EQ(log.count("BUTTON PRESSED: "), 0);
  EXPECT_EQ(haptics.total(), 0);
  EXPECT_EQ(play.node().localScale(), eg::Vec3{1});
}

TEST(ButtonTypes, NamesAreSpelledAsTheCodeHasThem) {
  EXPECT_EQ(buttonTypeName(T::PLAY), "PLAY");
  EXPECT_EQ(buttonTypeName(T::SETTINGS_BACK), "SETTINGS_BACK");
  // A value outside the enum gets a fixed fallback name.
  EXPECT_EQ(buttonTypeName(static_cast<T>(42)), "UNKNOWN");
}

}  // namespace
