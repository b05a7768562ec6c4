// The play scene's sequences on the real scene, headless: the title screen
// and its play button, the level-complete sequence with its event and
// screens, leaving a level by the next-level and replay paths, and the
// meters' texts between levels.
#include <gtest/gtest.h>

#include "actors/falling_block_trigger.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "level/shooter_level_manager.h"
#include "play/play_scene_fixture.h"
#include "ui/generic_meter.h"
#include "ui/main_screen_button.h"

using eg::test::Launch;
using eg::test::PlayScene;
using GS = AppState::GameState;

namespace {
const std::string& meterText(const GenericMeter* m) { return m->MeterText->text(); }

// A level past its intro, with the gun held still so nothing on the track
// ends it first.
void playPastTheIntro(PlayScene& s) {
  s.frames(1);
  PlayScene::gun().forwardSpeed = 0;
  s.frames(60 * 5);
}

}  // namespace

// ---------------------------------------------------------------- title screen
TEST(TitleScreen, ShowsThePictureOrTheRankScreenByProgress) {
  for (int highest : {2, 3}) {
    PlayScene s({.highestLevelCompleted = highest});
    s.frames(1);
    auto& c = PlayScene::controller();
    EXPECT_EQ(c.titleText->text(), "EDGE\nGUNNER");
    EXPECT_TRUE(c.playButton->activeSelf());
    EXPECT_TRUE(c.titlePanel->activeSelf());
    EXPECT_FALSE(c.nextLevelButton->activeSelf());
    EXPECT_FALSE(c.starHolder->activeSelf());
    EXPECT_EQ(c.rankText->text(), "");
    EXPECT_EQ(c.bgImage->activeSelf(), highest < 3) << highest;
    EXPECT_EQ(c.rankScreen->activeSelf(), highest >= 3) << highest;
    // The row shows the gun wall, a greyed replay and settings; no shop.
    LowerButtons& row = *c.lowerButtons;
    EXPECT_TRUE(row.node().activeSelf());
    EXPECT_TRUE(row.Tank->node().activeSelf());
    EXPECT_TRUE(row.Restart->node().activeSelf());
    EXPECT_TRUE(row.Settings->node().activeSelf());
    EXPECT_FALSE(row.Shop->node().activeSelf());
    s.frames(2);
    EXPECT_EQ(row.Restart->bgMesh->mesh()->colors().front(), MainScreenButton::kGreyBackground);
  }
}

TEST(TitleScreen, TheRankScreenPopsInWithARankFromTheLevelsCompleted) {
  PlayScene s({.highestLevelCompleted = 9});
  auto& c = PlayScene::controller();
  s.frames(1);
  EXPECT_EQ(c.rankScreen->localScale(), eg::Vec3{0});  // the pop-in's first frame
  s.frames(60);
  EXPECT_EQ(c.rankScreen->localScale(), eg::Vec3{1});
  EXPECT_GE(c.shownRank, 4000);
  EXPECT_LE(c.shownRank, 4333);
  EXPECT_EQ(ShooterPlaySceneController::rankFor(60000, 0), 40000);
  EXPECT_EQ(ShooterPlaySceneController::rankFor(64999, 0), 43332);
  EXPECT_EQ(ShooterPlaySceneController::rankFor(64999, 32), 1313);
}

TEST(TitleScreen, MetersShowGunsOwnedAndWorldProgressButNotBlocks) {
  PlayScene s({.worldProgress = 45});
  AppState::UnlockGun(GunTypes::GUN3);
  PlayScene::controller().InitMeters();
  s.frames(1);
  auto& c = PlayScene::controller();
  EXPECT_TRUE(c.MetersWrapper->activeSelf());
  EXPECT_FALSE(c.KnockedBlocksMeter->node().activeSelf());
  EXPECT_EQ(meterText(c.GunsUnlockedMeter), "GUNS UNLOCKED     2/6 ");
  EXPECT_EQ(meterText(c.WorldProgressMeter), "WORLD 1    45%    COMPLETED");
  EXPECT_NEAR(c.GunsUnlockedMeter->FG->localScale().x, 2.0f / 6, 1e-6f);
  // The holder bounces in from 0.01 and settles near full size.
  s.frames(120);
  EXPECT_NEAR(c.MetersWrapper->localScale().x, 1, 0.01f);
}

// The stored count keeps rising past 100; the meter rolls over to the next world.
TEST(TitleScreen, TheWorldMeterRollsOverEveryHundredLevels) {
  const struct {
    int progress;
    const char* shown;
    float fill;
  } cases[] = {{0, "WORLD 1    0%    COMPLETED", 0},
               {100, "WORLD 1    100%    COMPLETED", 1},
               {101, "WORLD 2    1%    COMPLETED", 0.01f},
               {130, "WORLD 2    30%    COMPLETED", 0.3f},
               {200, "WORLD 2    100%    COMPLETED", 1}};
  PlayScene s;
  auto& c = PlayScene::controller();
  for (const auto& k : cases) {
    AppState::WorldProgress(k.progress);
    c.InitMeters();
    EXPECT_EQ(meterText(c.WorldProgressMeter), k.shown) << k.progress;
    EXPECT_NEAR(c.WorldProgressMeter->FG->localScale().x, k.fill, 1e-5f) << k.progress;
  }
  EXPECT_EQ(AppState::WorldProgress(), 200) << "the stored count is left as it is";
}

TEST(TitleScreen, ThePlayButtonStartsTheIntroAndShrinksAway) {
  PlayScene s({.highestLevelCompleted = 3});
  s.frames(2);
  auto& c = PlayScene::controller();
  AppState::CoinCount(17);  // coins bought or won since set-up show from here
  s.tap(*c.playButton);
  EXPECT_EQ(AppState::gameState, GS::introScreen);
  s.frames(17);  // the pulse: 18 frames from the release
  EXPECT_EQ(AppState::gameState, GS::introScreen);
  s.frames(1);
  EXPECT_EQ(AppState::gameState, GS::playing);
  EXPECT_EQ(c.coinCountText->text(), "17");
  EXPECT_FALSE(c.rankScreen->activeSelf());
  EXPECT_FALSE(c.bgImage->activeSelf());
  EXPECT_EQ(PlayScene::gun().forwardSpeed, Gun::normalForwardSpeed);
  EXPECT_EQ(c.titleText->text(), "Level 4");
  s.frames(60);
  EXPECT_FALSE(c.lowerButtons->node().activeSelf());  // shrunk through zero and hidden
  EXPECT_FALSE(c.MetersWrapper->activeSelf());
  s.frames(10);
  EXPECT_FALSE(c.playButton->activeSelf());
}

TEST(TitleScreen, ReplayOnTheTitleScreenDoesNothing) {
  PlayScene s({.highestLevelCompleted = 3});
  s.frames(2);
  auto& c = PlayScene::controller();
  s.tap(c.lowerButtons->Restart->node());
  EXPECT_EQ(s.framesUntilReload(30), -1);
  EXPECT_FALSE(AppState::restartLevel);
  EXPECT_EQ(AppState::HighestLevelCompleted(), 3);
}

// ---------------------------------------------------------------- level complete
TEST(LevelComplete, SendsTheEventRaisesWorldProgressAndShowsTheEndScreens) {
  PlayScene s({.highestLevelCompleted = 3, .state = GS::died, .worldProgress = 7});
  playPastTheIntro(s);
  auto& c = PlayScene::controller();
  eg::log::Capture log;
  FallingBlockTrigger::catchCount = 17;
  ShooterLevelManager::numberOfBlocksInLevel = 40;
  s.finish();

  EXPECT_EQ(log.count("LEVEL COMPLETE EVENT"), 1);
  ASSERT_EQ(s.analytics.events().size(), 1u);
  EXPECT_EQ(s.analytics.events()[0].name, "LevelComplete");
  EXPECT_EQ(s.analytics.events()[0].params,
            (eg::AnalyticsParams{{"LevelNumber", 4}, {"UserID", AppState::PlayerId()}}));
  EXPECT_EQ(AppState::WorldProgress(), 8);
  EXPECT_EQ(s.store->getInt(AppState::key_worldProgress, 0), 8);
  EXPECT_EQ(AppState::HighestLevelCompleted(), 3);

  // All three meters, the blocks one with its line below.
  EXPECT_TRUE(c.KnockedBlocksMeter->node().activeSelf());
  EXPECT_EQ(meterText(c.KnockedBlocksMeter), " 17/40 ");
  EXPECT_EQ(c.KnockedBlocksMeter->MeterTextBelow->text(), "BLOCKS KNOCKED OFF THE EDGE!");
  EXPECT_EQ(meterText(c.WorldProgressMeter), "WORLD 1    8%    COMPLETED");
  EXPECT_TRUE(c.starHolder->activeSelf());

  s.frames(61);
  EXPECT_EQ(c.titleText->text(), "Level\nComplete!");
  s.frames(40);  // the fade to the end screens hides the bar; the coin count stays
  EXPECT_FALSE(c.progressMeterOuter->node().activeSelf());
  EXPECT_EQ(c.coinCountText->text(), std::to_string(AppState::CoinCount()));
  EXPECT_TRUE(c.whiteoutQuad->activeSelf());
  EXPECT_NEAR(c.whiteoutMaterial->color.r, 0.84f, 0.01f);

  // Rank screen at 2.5 s, the menu row at 3 s, replay no longer grey.
  s.frames(60);
  EXPECT_TRUE(c.rankScreen->activeSelf());
  s.frames(30);
  EXPECT_TRUE(c.lowerButtons->node().activeSelf());
  EXPECT_EQ(c.lowerButtons->Restart->bgMesh->mesh()->colors().front(), AppState::uiPanelBgColor);
  // The next-level button: 1 s, the 20-frame title drop, 1.8 s, then 1.5 s.
  const int nextAt = 60 + 20 + 108 + 90;
  s.frames(nextAt - 1 - (61 + 40 + 60 + 30));
  EXPECT_FALSE(c.nextLevelButton->activeSelf());
  s.frames(2);
  EXPECT_TRUE(c.nextLevelButton->activeSelf());
  EXPECT_EQ(AppState::gameState, GS::levelComplete);
}

TEST(LevelComplete, AShortLevelsEndScreensStayDimmedThoughTheIntroFadeWasStillRunning) {
  PlayScene s({.state = GS::died});
  s.frames(120);  // the intro's fade from white has not even begun
  s.finish();
  s.frames(60 * 5);
  auto& c = PlayScene::controller();
  EXPECT_TRUE(c.whiteoutQuad->activeSelf());
  EXPECT_NEAR(c.whiteoutMaterial->color.r, 0.84f, 0.01f);
}

TEST(LevelComplete, TheNextLevelButtonRecordsTheLevelAndLoadsTheNext) {
  PlayScene s({.highestLevelCompleted = 3, .state = GS::died});
  playPastTheIntro(s);
  s.finish();
  s.frames(60 * 6);
  auto& c = PlayScene::controller();
  ASSERT_TRUE(c.nextLevelButton->activeSelf());
  s.tap(*c.nextLevelButton);
  EXPECT_GT(s.framesUntilReload(30), 0);
  EXPECT_EQ(AppState::HighestLevelCompleted(), 4);
  EXPECT_EQ(s.store->getInt(AppState::key_highestLevelCompleted, 0), 4);
  s.frames(1);
  EXPECT_EQ(AppState::getCurrentLevelNumber(), 5);
  EXPECT_EQ(AppState::gameState, GS::playing);
  EXPECT_EQ(PlayScene::controller().currentLevelNumberText->text(), "5");
  EXPECT_FALSE(PlayScene::controller().playButton->activeSelf());
}

TEST(LevelComplete, ReplayPlaysTheSameLevelAgainAndKeepsTheWorldProgress) {
  PlayScene s({.highestLevelCompleted = 3, .state = GS::died, .worldProgress = 7});
  playPastTheIntro(s);
  s.finish();
  s.frames(60 * 4);
  auto& c = PlayScene::controller();
  ASSERT_TRUE(c.lowerButtons->Restart->node().activeSelf());
  const uint64_t generation = s.h.world.sceneGeneration();
  s.tap(c.lowerButtons->Restart->node());  // acts on the press: reloaded by the tap's second frame
  EXPECT_NE(s.h.world.sceneGeneration(), generation);
  EXPECT_EQ(AppState::HighestLevelCompleted(), 3);
  EXPECT_EQ(AppState::getCurrentLevelNumber(), 4);
  EXPECT_EQ(AppState::WorldProgress(), 8);
  EXPECT_FALSE(AppState::restartLevel);
}

TEST(LevelComplete, LeavingIsOnlyPossibleOnceTheLevelIsOver) {
  PlayScene s({.highestLevelCompleted = 3, .state = GS::died});
  s.frames(10);
  PlayScene::controller().nextLevelButtonTapped();
  EXPECT_EQ(s.framesUntilReload(10), -1);
  EXPECT_EQ(AppState::HighestLevelCompleted(), 3);
  EXPECT_EQ(AppState::getCurrentLevelNumber(), 4);
}

// From a death to having control again: the wreck's 2 s, the reload, then
// the intro until the player can both shoot (the 2 s hold-off) and see (the
// fade from white half cleared, after its 3.1 s), with the level card out
// of the view by then. Nothing may add to what those timings sum to.
TEST(DeathToControl, TakesNoLongerThanTheSequencesAddUpTo) {
  PlayScene s({.highestLevelCompleted = 1, .state = GS::died});
  s.frames(250);
  eg::Node& block = s.h.world.createNode("Block");
  block.setLayer(Gun::kBlockLayer);
  PlayScene::gun().onTriggerBegin(block.add<eg::BoxCollider>());
  const int reload = s.framesUntilReload(60 * 3);
  ASSERT_GT(reload, 0);
  int firing = -1, view = -1, cardGone = -1;
  for (int f = reload + 1; f <= reload + 60 * 6 && (firing < 0 || view < 0 || cardGone < 0); ++f) {
    s.frames(1);
    const ShooterPlaySceneController& c = PlayScene::controller();
    if (firing < 0 && !c.waitingToTurnOnGun) firing = f;
    if (view < 0 && (!c.whiteoutQuad->activeSelf() || c.whiteoutMaterial->color.r <= 0.5f)) view = f;
    const eg::Camera& menu = *s.h.world.find("MenuCamera")->get<eg::Camera>();
    const eg::MeshRenderer& card = *c.titlePanel->get<eg::MeshRenderer>();
    const eg::Vec3 bottom = c.titlePanel->transformPoint({0, card.mesh()->boundsMin().y, 0});
    if (cardGone < 0 && menu.worldToScreenPoint(bottom).y < 0) cardGone = f;
  }
  const int control = std::max(firing, view);
  RecordProperty("framesFromDeathToControl", control);
  std::printf("death to control: %d frames (%.2f s): reload %d, firing %d, view %d, level card gone %d\n", control,
              control / 60.0f, reload, firing, view, cardGone);
  // 2 s of wreck, then max(2 s hold-off, 3.1 s + 14 frames of fade): 120 + 186 + 14 frames, and the load's frame.
  EXPECT_LE(control, 120 + 186 + 14 + 2);
  EXPECT_GT(cardGone, 0);
  EXPECT_LE(cardGone, control) << "the level card stays after the view has cleared";
}
