// The play scene controller's timed sequences: the intro that starts each
// level, the fades of the whiteout overlay, the level-complete sequence, the
// pop-ins of the end screens, the rank and name screens' show and hide
// operations, and leaving a level by reloading the scene.
//
// Waits are in real time unless marked scaled; the screen animations
// multiply a parameter by a fixed factor each frame.
#include <cmath>

#include "actors/gun.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/analytics.h"
#include "fx/sound_manager.h"
#include "play/controller.h"
#include "play/controller_parts.h"
#include "state/app_state.h"
#include "ui/rank_screen.h"
#include "ui/username_screen.h"

using namespace play_detail;

// ---------------------------------------------------------------- intro
eg::Routine ShooterPlaySceneController::introSequence() {
  AppState::gameState = AppState::GameState::playing;
  startRoutine(waitThenEnableGunFiring());
  EG_ASSERT(gunScript);
  gunScript->forwardSpeed = Gun::normalForwardSpeed;
  startRoutine(hideLowerButtons());
  HideMeters();
  showIfPresent(starHolder, false);
  showIfPresent(introScreenGunGraphic, false);
  startFade(fadeIn(3.1f));
  setTextIfPresent(titleText, "Level " + std::to_string(AppState::getCurrentLevelNumber()));

  setShown(loadingSpinner, true);
  co_await eg::WaitRealSeconds{2.4f};
  setShown(loadingSpinner, false);

  if (titlePanel) {
    titlePanelNormalPosition = titlePanel->localPosition();
    for (int i = 0; i < 60; ++i) {
      titlePanel->setLocalPosition(titlePanel->localPosition() + eg::Vec3{0, 0.01f, 0});
      co_await eg::WaitFrame{};
    }
  }
  setShown(tripleShotPowerupButton, true);
  setShown(missilePowerupButton, true);
}

// ---------------------------------------------------------------- fades
// One fade at a time: a level over before the intro's fade has ended must
// not have that fade hide the overlay under the end screens.
void ShooterPlaySceneController::startFade(eg::Routine fade) {
  stopRoutine(fadeRoutine_);
  fadeRoutine_ = startRoutine(std::move(fade));
}

void ShooterPlaySceneController::setFade(float value) {
  EG_ASSERT(whiteoutMaterial);
  whiteoutMaterial->color = {value, value, value, 1};
}

eg::Routine ShooterPlaySceneController::fadeIn(float delayTime) {
  setShown(whiteoutQuad, true);
  setFade(1);
  co_await eg::WaitRealSeconds{delayTime};
  float par = 1;
  do {
    setFade(par);
    par *= 0.95f;
    co_await eg::WaitFrame{};
  } while (par > 0.01f);
  setFade(0);
  setShown(whiteoutQuad, false);
}

// Leaves the finished level dimly visible behind the end screens.
eg::Routine ShooterPlaySceneController::fadeOutToSlightlyTransparent() {
  setShown(whiteoutQuad, true);
  setFade(0);
  float par = 1;
  do {
    setFade(1 - par);
    par *= 0.95f;
    co_await eg::WaitFrame{};
  } while (par > 0.15f);
  // The coins stay counted on screen: the end screens show what the level paid.
  if (progressMeterOuter) progressMeterOuter->node().setActive(false);
}

// ---------------------------------------------------------------- level complete
void ShooterPlaySceneController::startLevelCompleteSequence() { startRoutine(levelCompleteSequence()); }

eg::Routine ShooterPlaySceneController::levelCompleteSequence() {
  if (SoundManager::staticRef) SoundManager::staticRef->playLevelEndSound();
  eg::log::info("LEVEL COMPLETE EVENT");
  eg::Analytics::current().customEvent(
      "LevelComplete", {{"LevelNumber", AppState::getCurrentLevelNumber()}, {"UserID", AppState::PlayerId()}});
  setShown(tripleShotPowerupButton, false);
  setShown(missilePowerupButton, false);
  startRoutine(showRankScreen(2.5f));
  startRoutine(showLowerButtons());
  colorReplayButtonNormally();
  AppState::WorldProgress(AppState::WorldProgress() + 1);
  InitMeters();
  ShowMeters(true);
  if (starHolder) startRoutine(showStarHolder());

  co_await eg::WaitRealSeconds{1};
  setTextIfPresent(titleText, "Level\nComplete!");
  startFade(fadeOutToSlightlyTransparent());
  if (titlePanel) co_await dropTitlePanel();
  co_await eg::WaitRealSeconds{1.8f};
  startRoutine(showNextButton(1.5f));
}

// The title panel drops from 1 above its resting place onto it.
eg::Routine ShooterPlaySceneController::dropTitlePanel() {
  float par = 1;
  do {
    titlePanel->setLocalPosition(titlePanelNormalPosition + eg::Vec3{0, par, 0});
    par *= 0.7f;
    co_await eg::WaitFrame{};
  } while (par > 0.001f);
  titlePanel->setLocalPosition(titlePanelNormalPosition);
}

// Slides in from 2 to the right and comes to rest within 0.001 (no final snap).
eg::Routine ShooterPlaySceneController::showStarHolder() {
  const eg::Vec3 p0 = starHolder->localPosition();
  starHolder->setActive(true);
  float par = 2;
  do {
    starHolder->setLocalPosition(p0 + eg::Vec3{par, 0, 0});
    par *= 0.95f;
    co_await eg::WaitFrame{};
  } while (par > 0.001f);
}

// ---------------------------------------------------------------- pop-ins
// Grows from nothing past full size, then settles back towards it.
eg::Routine ShooterPlaySceneController::popIn(eg::Node& obj, eg::Vec3 normalScale, float growThreshold,
                                              float settleThreshold, bool snapAtEnd) {
  float par = 1;
  do {
    obj.setLocalScale(normalScale * 1.1f * (1 - par));
    par *= 0.8f;
    co_await eg::WaitFrame{};
  } while (par > growThreshold);
  par = 1;
  do {
    obj.setLocalScale(normalScale * (1 + 0.1f * par));
    par *= 0.8f;
    co_await eg::WaitFrame{};
  } while (par > settleThreshold);
  if (snapAtEnd) obj.setLocalScale(normalScale);
}

eg::Routine ShooterPlaySceneController::showNextButton(float delayTime) {
  co_await eg::WaitRealSeconds{delayTime};
  setShown(nextLevelButton, true);
  co_await popIn(*nextLevelButton, nextLevelButton->localScale(), 0.005f, 0.01f, false);
}

eg::Routine ShooterPlaySceneController::showLowerButtons() {
  co_await eg::WaitRealSeconds{3};
  eg::Node* row = lowerButtonsNode();
  setShown(row, true);
  layOutLowerButtons();
  co_await popIn(*row, row->localScale(), 0.005f, 0.01f, false);
}

// Shrinks the row through zero (briefly mirrored) and hides it.
eg::Routine ShooterPlaySceneController::hideLowerButtons() {
  eg::Node* const rowNode = lowerButtonsNode();  // a reload may go without the row
  if (!rowNode || !rowNode->activeSelf()) co_return;
  eg::Node& row = *rowNode;
  co_await eg::WaitSeconds{0.5f};
  const eg::Vec3 n = row.localScale();
  float par = 1;
  do {
    row.setLocalScale(eg::Vec3{1} - n * 1.1f * (1 - par));
    par *= 0.8f;
    co_await eg::WaitFrame{};
  } while (par > 0.001f);
  row.setActive(false);
  row.setLocalScale(n);
}

// ---------------------------------------------------------------- rank and name screens
int ShooterPlaySceneController::rankFor(int draw, int highestLevelCompleted) {
  return static_cast<int>(static_cast<float>(draw) / ((highestLevelCompleted + 1) * 1.5f));
}

eg::Routine ShooterPlaySceneController::showRankScreen(float delayTime) {
  // No delay means at once, not at the next frame (the title screen's rank).
  if (delayTime > 0) co_await eg::WaitRealSeconds{delayTime};
  EG_ASSERT(rankScreen);
  shownRank = rankFor(eg::Random::range(60000, 65000), AppState::HighestLevelCompleted());
  auto* screen = rankScreen->get<RankScreen>();
  EG_ASSERT(screen);
  screen->SetYourRank(shownRank, AppState::SelectedGun());
  rankScreen->setActive(true);
  co_await popIn(*rankScreen, eg::Vec3{1}, 0.01f, 0.05f, true);
}

void ShooterPlaySceneController::hideRankScreen() {
  EG_ASSERT(rankScreen);
  startRoutine(objMover.ScaleTo(*rankScreen, 0.01f, 0.6f, [this] { hideRankScreen2(); }));
}

void ShooterPlaySceneController::hideRankScreen2() { setShown(rankScreen, false); }

void ShooterPlaySceneController::showUsernameScreen() {
  EG_ASSERT(usernameScreen);
  usernameScreen->setActive(true);
  startRoutine(objMover.Scale(*usernameScreen, 0.01f, 1, 0.9f, [this] { showUsernameScreen2(); }));
}

void ShooterPlaySceneController::showUsernameScreen2() {
  auto* screen = usernameScreen->get<UsernameScreen>();
  EG_ASSERT(screen);
  screen->OpenKeyboard();
}

void ShooterPlaySceneController::hideUsernameScreen() {
  EG_ASSERT(usernameScreen);
  auto* screen = usernameScreen->get<UsernameScreen>();
  EG_ASSERT(screen);
  screen->CloseKeyboard();
  startRoutine(objMover.Scale(*usernameScreen, 1, 0.01f, 0.6f, [this] { hideUsernameScreen2(); }));
}

void ShooterPlaySceneController::hideUsernameScreen2() { setShown(usernameScreen, false); }

bool ShooterPlaySceneController::isUsernameScreenActive() const {
  return usernameScreen && usernameScreen->activeSelf();
}

bool ShooterPlaySceneController::isRankScreenActive() const { return rankScreen && rankScreen->activeSelf(); }

// ---------------------------------------------------------------- leaving the level
void ShooterPlaySceneController::nextLevelButtonTapped() {
  const auto state = AppState::gameState;
  if (state != AppState::GameState::levelComplete && state != AppState::GameState::died) return;
  AppState::levelCompleted();
  world().loadScene(world().sceneName());
}
