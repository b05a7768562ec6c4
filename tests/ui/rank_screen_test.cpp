// The rank and name entry screens on the real play scene, headless: the
// player's rank line, the swap between the screens on a press, the typed
// name (cut to 12 characters, stored as shown, the empty one too), the
// controls gate, and the level-complete screen drawn offscreen with the
// rank screen in view.
#include <gtest/gtest.h>

#include "content/ui_layout.h"

#include "support/menu_picture.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "actors/generic_gun.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/input/screen_keyboard.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/graphics_context.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "play/play_scene_fixture.h"
#include "ui/rank_screen.h"
#include "ui/username_screen.h"

using eg::test::PlayScene;
using GS = AppState::GameState;

namespace {

RankScreen& rankScreen() { return *PlayScene::controller().rankScreen->get<RankScreen>(); }
UsernameScreen& usernameScreen() { return *PlayScene::controller().usernameScreen->get<UsernameScreen>(); }
const std::string& yourNumber() { return rankScreen().RankYou->NumberText->text(); }
const std::string& yourName() { return rankScreen().RankYou->PlayerText->text(); }

// The game's model on a line (the gun wall's and rank line's models carry the GunType).
GunTypes gunOn(const RankPlayer& line) {
  const auto* gun = line.shownModel() ? line.shownModel()->getInChildren<GenericGun>(true) : nullptr;
  return gun ? gun->GunType : GunTypes{};
}

eg::Node& doneButton() { return *PlayScene::controller().usernameScreen->find("DoneButton"); }

// The title screen with the rank screen popped in (three levels done or more).
struct TitleWithRank : PlayScene {
  explicit TitleWithRank(eg::test::Launch launch = {.highestLevelCompleted = 3}) : PlayScene(launch) { frames(40); }
  // Rank screen pressed: it shrinks away, the name screen grows, the keyboard opens.
  void openNameScreen() {
    tap(*controller().rankScreen);
    frames(90);
  }
};

void typeName(const std::string& utf8) {
  eg::ScreenKeyboard& kb = eg::ScreenKeyboard::instance();
  while (!kb.text().empty()) kb.backspace();
  kb.type(utf8);
}

}  // namespace

// ---------------------------------------------------------------- the board
TEST(RankScreen, FormatsTheRankWithThousandsSeparatorsAndTwoDigitsAtLeast) {
  const struct {
    int rank;
    const char* shown;
  } cases[] = {{1212, "1,212"},   {40404, "40,404"}, {7, "07"},    {0, "00"},
               {40000, "40,000"}, {1313, "1,313"},   {999, "999"}, {1234567, "1,234,567"}};
  for (const auto& c : cases) EXPECT_EQ(RankScreen::formatRank(c.rank), c.shown) << c.rank;
}

TEST(RankScreen, LeadersAndThePlayersLineAsShownOnTheTitleScreen) {
  TitleWithRank s({.highestLevelCompleted = 3, .selectedGun = 3});
  const RankScreen& r = rankScreen();
  const struct {
    RankPlayer* line;
    const char* number;
    const char* name;
    GunTypes gun;
  } leaders[] = {{r.Rank1, "1", "Rudbeck77", GunTypes::GUN6},
                 {r.Rank2, "2", "Pomelo", GunTypes::GUN5},
                 {r.Rank3, "3", "zzzOrlazzz", GunTypes::GUN4}};
  for (const auto& l : leaders) {
    EXPECT_EQ(l.line->NumberText->text(), l.number);
    EXPECT_EQ(l.line->PlayerText->text(), l.name);
    EXPECT_EQ(gunOn(*l.line), l.gun) << l.name;
    EXPECT_EQ(l.line->shownModel()->localScale(), eg::Vec3{0.004f});
    EXPECT_EQ(l.line->shownModel()->layer(), 20) << "drawn by the menu camera";
  }
  // No name stored: "You", with the rank the controller drew and the selected gun.
  EXPECT_EQ(yourName(), "You");
  EXPECT_EQ(yourNumber(), RankScreen::formatRank(PlayScene::controller().shownRank));
  EXPECT_EQ(gunOn(*r.RankYou), GunTypes::GUN3);
}

TEST(RankScreen, ALevelCompleteShowsARankFromTheLevelsDoneAndTheStoredName) {
  PlayScene s({.highestLevelCompleted = 9, .state = GS::died});
  AppState::Username("Ada");
  s.frames(1);
  PlayScene::gun().forwardSpeed = 0;
  PlayScene::controller().startLevelCompleteSequence();
  s.frames(60 * 3);
  ASSERT_TRUE(PlayScene::controller().isRankScreenActive());
  EXPECT_EQ(yourName(), "Ada");
  std::string digits = yourNumber();
  std::erase(digits, ',');
  const int rank = std::stoi(digits);
  EXPECT_GE(rank, 4000);
  EXPECT_LE(rank, 4333);
  EXPECT_EQ(rank, PlayScene::controller().shownRank);
}

// Shown twice in one scene with a different gun: one model on the player's line.
TEST(RankScreen, ThePlayersLineShowsOnlyTheGunOfTheLatestShowing) {
  TitleWithRank s;
  RankPlayer& you = *rankScreen().RankYou;
  eg::Node* first = you.shownModel();
  rankScreen().SetYourRank(5000, GunTypes::GUN2);
  s.frames(1);
  EXPECT_EQ(gunOn(you), GunTypes::GUN2);
  EXPECT_EQ(you.GunHolder->children().size(), 1u);
  EXPECT_NE(you.shownModel(), first);
}

TEST(RankScreen, AGunOutsideTheSixShowsGun1WithALogLine) {
  TitleWithRank s;
  eg::log::Capture logs;
  rankScreen().SetYourRank(5000, static_cast<GunTypes>(9));
  EXPECT_EQ(gunOn(*rankScreen().RankYou), GunTypes::GUN1);
  EXPECT_TRUE(logs.contains("No rank line model for gun 9; showing GUN1"));
}

TEST(RankScreen, ALongNameIsDrawnSmallerToStayOnThePanel) {
  TitleWithRank s;
  RankPlayer& you = *rankScreen().RankYou;
  const float normal = you.PlayerText->size();
  you.Init("07", "WWWWWWWWWWWW", GunTypes::GUN1);
  EXPECT_LE(you.PlayerText->extent().x, you.maxNameWidth + 1e-4f);
  EXPECT_LT(you.PlayerText->size(), normal);
  you.Init("07", "Bo", GunTypes::GUN1);
  EXPECT_EQ(you.PlayerText->size(), normal);
}

// ---------------------------------------------------------------- presses
TEST(RankScreen, APressDuringThePopInDoesNothing) {
  PlayScene s({.highestLevelCompleted = 3});
  s.frames(3);
  ASSERT_LT(PlayScene::controller().rankScreen->localScale().x, 1.0f);
  s.tap(*PlayScene::controller().rankScreen);
  s.frames(60);
  EXPECT_TRUE(PlayScene::controller().isRankScreenActive());
  EXPECT_FALSE(PlayScene::controller().isUsernameScreenActive());
}

TEST(RankScreen, APressSwapsTheBoardForTheNameScreenAndOpensTheKeyboard) {
  TitleWithRank s;
  auto& c = PlayScene::controller();
  s.tap(*c.rankScreen);
  EXPECT_TRUE(c.isUsernameScreenActive());
  EXPECT_EQ(usernameScreen().kb, nullptr) << "the keyboard waits until the screen has grown";
  s.frames(90);
  EXPECT_FALSE(c.isRankScreenActive());
  ASSERT_TRUE(c.isUsernameScreenActive());
  EXPECT_EQ(c.usernameScreen->localScale(), eg::Vec3{1});
  ASSERT_NE(usernameScreen().kb, nullptr);
  EXPECT_TRUE(usernameScreen().kb->active());
  EXPECT_EQ(usernameScreen().kb->text(), "");
  // A press on the board's place now (it is gone) or on the name screen's box does nothing.
  s.tap(*c.usernameScreen->find("Input"));
  s.frames(30);
  EXPECT_TRUE(c.isUsernameScreenActive());
  EXPECT_FALSE(c.isRankScreenActive());
}

TEST(RankScreen, WithControlsDisabledNeitherScreenTakesAPress) {
  TitleWithRank s;
  auto& c = PlayScene::controller();
  eg::log::Capture logs;
  AppState::controlsEnabled = false;
  s.tap(*c.rankScreen);
  s.frames(60);
  EXPECT_TRUE(logs.contains("Controls disabled"));
  EXPECT_TRUE(c.isRankScreenActive());
  EXPECT_FALSE(c.isUsernameScreenActive());

  AppState::controlsEnabled = true;
  s.openNameScreen();
  AppState::controlsEnabled = false;
  s.tap(doneButton());
  s.frames(60);
  EXPECT_TRUE(c.isUsernameScreenActive());
  EXPECT_FALSE(c.isRankScreenActive());
  AppState::controlsEnabled = true;
}

// ---------------------------------------------------------------- the name
TEST(UsernameScreen, ATypedNameIsShownStoredAndPutOnThePlayersLine) {
  TitleWithRank s;
  auto& c = PlayScene::controller();
  s.openNameScreen();
  typeName("Ada");
  s.frames(1);
  EXPECT_EQ(usernameScreen().InputText->text(), "Ada");
  s.tap(doneButton());
  EXPECT_EQ(AppState::Username(), "Ada");
  EXPECT_EQ(s.store->getString(AppState::key_username, ""), "Ada") << "stored at once";
  EXPECT_FALSE(eg::ScreenKeyboard::instance().active()) << "closed as the screen starts to shrink";
  s.frames(120);
  EXPECT_FALSE(c.isUsernameScreenActive());
  ASSERT_TRUE(c.isRankScreenActive());
  EXPECT_EQ(c.rankScreen->localScale(), eg::Vec3{1}) << "the pop-in runs to its end";
  EXPECT_EQ(yourName(), "Ada");
}

TEST(UsernameScreen, ANameOf15CharactersIsShownAndStoredAsItsFirst12) {
  TitleWithRank s;
  s.openNameScreen();
  typeName("ABCDEFGHIJKLMNO");
  s.frames(1);
  EXPECT_EQ(usernameScreen().InputText->text(), "ABCDEFGHIJKL");
  EXPECT_EQ(eg::ScreenKeyboard::instance().text(), "ABCDEFGHIJKL") << "nothing kept beyond what shows";
  // So the first backspace takes off a letter the player can see.
  eg::ScreenKeyboard::instance().backspace();
  s.frames(1);
  EXPECT_EQ(usernameScreen().InputText->text(), "ABCDEFGHIJK");
  s.tap(doneButton());
  EXPECT_EQ(AppState::Username(), "ABCDEFGHIJK");
}

// A newline, a bidi override and a broken byte typed into the field never
// reach the store or the rank line.
TEST(UsernameScreen, WhatIsStoredIsTheCleanedNameTheFieldShowed) {
  TitleWithRank s;
  s.openNameScreen();
  typeName("Ada\nL\xE2\x80\xAEove\xFF");
  s.frames(1);
  const std::string shown = usernameScreen().InputText->text();
  EXPECT_EQ(shown, "AdaLove\xEF\xBF\xBD");
  s.tap(doneButton());
  EXPECT_EQ(AppState::Username(), shown);
  EXPECT_EQ(s.store->getString(AppState::key_username, ""), shown);
}

TEST(UsernameScreen, DoneWithoutTypingKeepsTheStoredName) {
  PlayScene s({.highestLevelCompleted = 3});
  AppState::Username("Grace");
  s.frames(40);
  // The stored name at the name screen's first showing, and again unchanged.
  s.tap(*PlayScene::controller().rankScreen);
  s.frames(90);
  EXPECT_EQ(usernameScreen().InputText->text(), "Grace");
  EXPECT_EQ(eg::ScreenKeyboard::instance().text(), "Grace") << "the keyboard opens with the shown name";
  s.tap(doneButton());
  EXPECT_EQ(AppState::Username(), "Grace");
  s.frames(120);
  EXPECT_EQ(yourName(), "Grace");
}

TEST(UsernameScreen, AnEmptyNameIsStoredAndThePlayersLineReadsYouAgain) {
  PlayScene s({.highestLevelCompleted = 3});
  AppState::Username("Grace");
  s.frames(40);
  EXPECT_EQ(yourName(), "Grace");
  s.tap(*PlayScene::controller().rankScreen);
  s.frames(90);
  typeName("");
  s.frames(1);
  EXPECT_EQ(usernameScreen().InputText->text(), "");
  s.tap(doneButton());
  s.frames(120);
  EXPECT_EQ(AppState::Username(), "");
  EXPECT_EQ(s.store->getString(AppState::key_username, "x"), "");
  EXPECT_EQ(yourName(), "You");
}

TEST(UsernameScreen, ReturnOnTheKeyboardDoesWhatDoneDoes) {
  TitleWithRank s;
  s.openNameScreen();
  typeName("Lin");
  eg::ScreenKeyboard::instance().submit();
  s.frames(120);
  EXPECT_EQ(AppState::Username(), "Lin");
  EXPECT_TRUE(PlayScene::controller().isRankScreenActive());
  EXPECT_FALSE(PlayScene::controller().isUsernameScreenActive());
}

// Leaving the level while typing (the next-level button stays pressable)
// must not leave the keyboard up over the next level.
TEST(UsernameScreen, AReloadWhileTypingClosesTheKeyboard) {
  TitleWithRank s;
  s.openNameScreen();
  ASSERT_TRUE(eg::ScreenKeyboard::instance().active());
  s.h.world.loadScene(s.h.world.sceneName());
  ASSERT_EQ(s.framesUntilReload(2), 1);
  EXPECT_FALSE(eg::ScreenKeyboard::instance().active());
}

TEST(UsernameScreen, TheCaretBlinksAfterTheTextWhileTyping) {
  TitleWithRank s;
  UsernameScreen& u = usernameScreen();
  s.openNameScreen();
  typeName("Ada");
  int shown = 0;
  for (int i = 0; i < 60; ++i) {
    s.frames(1);
    shown += u.caret->activeSelf();
  }
  EXPECT_GT(shown, 20);
  EXPECT_LT(shown, 40);
  EXPECT_NEAR(u.caret->localPosition().x, u.InputText->extent().x / 2 + 0.05f, 1e-3f);
  s.tap(doneButton());
  s.frames(1);
  EXPECT_FALSE(u.caret->activeSelf());
}

// ---------------------------------------------------------------- the picture
namespace {
constexpr int kWidth = eg::test::kPictureWidth, kHeight = eg::test::kPictureHeight;
using eg::test::pixelAt;

bool near(eg::Color a, eg::Color b) { return eg::test::near(a, b, 0.04f); }

// The real play scene, drawn offscreen at the portrait picture size.
struct PictureScene {
  explicit PictureScene(eg::test::Launch launch)
      : context(eg::GraphicsContext::openOffscreen(kWidth, kHeight)), s(launch) {
    eg::Screen::setSize(kWidth, kHeight);
    if (!context) return;
    renderer.emplace(s.h.world, *context);
    renderer->setDrawsToWindow(false);
  }
  eg::Image draw() { return renderer->drawToImage(kWidth, kHeight); }

  std::unique_ptr<eg::GraphicsContext> context;
  PlayScene s;
  std::optional<eg::Renderer> renderer;
};
}  // namespace

TEST(RankScreenPicture, TheLevelCompleteScreenShowsTheBoard) {
  PictureScene p({.highestLevelCompleted = 3, .state = GS::died});
  ASSERT_TRUE(p.context) << "no offscreen OpenGL 3.3 context";
  PlayScene& s = p.s;
  AppState::Username("Ada");
  s.frames(1);
  PlayScene::gun().forwardSpeed = 0;
  s.frames(300);  // the intro is over
  PlayScene::controller().startLevelCompleteSequence();
  s.frames(60 * 6);
  const eg::Image picture = p.draw();
  if (const char* out = std::getenv("EG_RANK_PICTURE")) picture.writePng(out);

  // Menu root space: the board's centre.
  const float y0 = content::ui::kRankScreenPosition.y;
  EXPECT_TRUE(near(pixelAt(picture, -2.0f, y0 + 0.4f), {0.1f, 0.12f, 0.2f, 1})) << "the panel";
  EXPECT_TRUE(near(pixelAt(picture, -1.6f + 0.12f, y0 + 0.64f), {1, 0.8f, 0.15f, 1})) << "the gold badge";
  EXPECT_TRUE(near(pixelAt(picture, 0.5f, y0 - 0.64f + 0.16f), AppState::uiSelectedBgColor)) << "the player's band";

  // The name screen in the same place, a name being typed.
  s.tap(*PlayScene::controller().rankScreen);
  s.frames(90);
  typeName("Ada Lovelace");
  s.frames(1);
  const eg::Image naming = p.draw();
  if (const char* out = std::getenv("EG_NAME_PICTURE")) naming.writePng(out);
  EXPECT_TRUE(near(pixelAt(naming, -1.7f, y0 + 0.12f), {0.95f, 0.95f, 0.95f, 1})) << "the input box";
  EXPECT_TRUE(near(pixelAt(naming, 0.6f, y0 - 0.64f), AppState::uiPanelBgColor)) << "the DONE button";
}

// From the third level on the board takes the place of the title screen's gun picture.
TEST(RankScreenPicture, TheTitleScreenShowsTheBoardInPlaceOfTheGunPicture) {
  PictureScene p({.highestLevelCompleted = 3});
  ASSERT_TRUE(p.context) << "no offscreen OpenGL 3.3 context";
  PlayScene& s = p.s;
  s.frames(60);
  const eg::Image picture = p.draw();
  if (const char* out = std::getenv("EG_TITLE_RANK_PICTURE")) picture.writePng(out);
  const float y0 = content::ui::kRankScreenPosition.y;
  EXPECT_TRUE(near(pixelAt(picture, 0.5f, y0 - 0.64f + 0.16f), AppState::uiSelectedBgColor)) << "the player's band";
  EXPECT_TRUE(near(pixelAt(picture, -2.0f, y0 + 0.4f), {0.1f, 0.12f, 0.2f, 1})) << "the panel";
}

// Names in other scripts draw their own glyphs on the player's line, not a
// row of replacement marks: each is drawn, then the same number of U+FFFD,
// and the name's part of the two pictures must differ.
TEST(RankScreenPicture, NamesInOtherScriptsDrawTheirOwnGlyphs) {
  PictureScene p({.highestLevelCompleted = 3});
  ASSERT_TRUE(p.context) << "no offscreen OpenGL 3.3 context";
  PlayScene& s = p.s;
  s.frames(60);
  RankPlayer& you = *rankScreen().RankYou;
  const eg::Camera& menuCamera = *s.h.world.find("MenuCamera")->get<eg::Camera>();

  // The pixels of the name's room on the line: from the text node (the
  // text's middle left) as wide as a name may be drawn.
  auto nameBox = [&](const std::string& name) {
    you.Init("07", name, GunTypes::GUN1);
    s.frames(1);
    const eg::Image picture = p.draw();
    const eg::Vec3 at = menuCamera.worldToScreenPoint(you.PlayerText->node().position());
    const float px = eg::test::kPixelsPerMenuUnit;
    std::vector<eg::Color> box;
    for (int y = static_cast<int>(at.y - 0.2f * px); y < at.y + 0.2f * px; ++y)
      for (int x = static_cast<int>(at.x); x < at.x + you.maxNameWidth * px; ++x) box.push_back(picture.pixel(x, y));
    return std::pair{box, picture};
  };
  const char* names[] = {"\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1",          // Greek
                         "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0",  // Cyrillic
                         "\xE5\x8C\x97\xE4\xBA\xAC",                          // Chinese
                         "\xE3\x81\x95\xE3\x81\x8F\xE3\x82\x89",              // Japanese
                         "\xEC\x84\x9C\xEC\x9A\xB8"};                         // Korean
  for (const char* name : names) {
    const auto [drawn, picture] = nameBox(name);
    if (const char* dir = std::getenv("EG_SCRIPT_PICTURES")) picture.writePng(std::string(dir) + "/" + name + ".png");
    std::string marks;
    for (std::size_t i = 0; i < eg::decodeUtf8(name).size(); ++i) marks += "\xEF\xBF\xBD";
    const auto [replaced, unused] = nameBox(marks);
    int differing = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) differing += !eg::test::near(drawn[i], replaced[i], 0.25f);
    EXPECT_GT(differing, 60) << name;
  }
}
