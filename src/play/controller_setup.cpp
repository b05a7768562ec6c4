// The play scene controller's set-up: the title-screen and next-level
// branches, the object pools, the progress bar and coin counter colours, the
// play button's entry point, loading the selected gun, and pause handling.
#include "actors/gun.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/settings.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/trail.h"
#include "play/controller.h"
#include "play/controller_parts.h"
#include "state/app_state.h"

using namespace play_detail;

void ShooterPlaySceneController::onCreate() {
  // Publishes this controller for playController, which other code uses to reach it.
  staticRef = this;
  // A reload during a turn must not leave the new scene's camera and gun parked.
  doing_THE_TURN_sequence = false;
}

void ShooterPlaySceneController::onDestroy() {
  // If another controller has already taken over staticRef, the pointer and the back handler are
  // left alone. Clearing them here would cut off the live scene.
  if (staticRef != this) return;
  staticRef = nullptr;
  if (auto* input = eg::Input::current()) input->setBackHandler(nullptr);
}

// Returns null, after a warning naming the caller's purpose, when no controller is alive, so
// callers must check the result.
ShooterPlaySceneController* playController(std::string_view forWhat) {
  if (!ShooterPlaySceneController::staticRef) eg::log::warn("No play scene controller for " + std::string(forWhat));
  return ShooterPlaySceneController::staticRef;
}

// ---------------------------------------------------------------- set-up
void ShooterPlaySceneController::onStart() {
  eg::Time::setTargetFrameRate(60);
  AppState::AlterTimeScale(2);
  localCoinCount = AppState::CoinCount();
  // Runs before the branch below, because the title branch may turn the picture or the rank screen
  // back on.
  hideSideScreensAndPowerups();
  // Both callbacks capture this controller, so onDestroy has to remove them before it goes away.
  if (auto* input = eg::Input::current())
    input->setBackHandler([this] { backPressed(); }, [this] { return backHasAUse(); });

  // The game state is static and survives a scene reload, which is how a reload knows to skip the
  // title. Quitting to the title sets it back to introScreen before loading.
  if (AppState::gameState != AppState::GameState::introScreen) setUpForNextLevel();
  else setUpTitleScreen();

  distancePlayerHasTravelled = 0;
  setUpPools();
  // A scene may have no progress bar, so this return ends the set-up early. Anything every scene
  // needs, such as the pools, must come before it.
  if (!progressMeterOuter) return;
  setUpProgressBarAndCoinCounter();
}

void ShooterPlaySceneController::hideSideScreensAndPowerups() {
  // These go through setShown, so the scene must provide every one of them.
  for (eg::Node* n : {tripleShotPowerupButton, missilePowerupButton, gunwallScreen, settingsScreen, usernameScreen,
                      rankScreen, bgImage, pauseButton, pauseScreen})
    setShown(n, false);
}

// A later load (next level, replay, restart after a death): no title screen.
void ShooterPlaySceneController::setUpForNextLevel() {
  setShown(nextLevelButton, false);
  showIfPresent(lowerButtonsNode(), false);
  showIfPresent(playButton, false);
  showIfPresent(introScreenGunGraphic, false);
  setShown(rankScreen, false);
  // With the meters and the button row already hidden, the intro's own calls to hide them end at
  // once instead of animating.
  setShown(MetersWrapper, false);
  startRoutine(introSequence());
}

// The first level after launch: the title screen, the gun standing still.
void ShooterPlaySceneController::setUpTitleScreen() {
  // Full whiteout stays up behind the title until the intro's fade-in clears it after play is
  // tapped.
  setShown(whiteoutQuad, true);
  setFade(1);
  setShown(nextLevelButton, false);

  setShown(lowerButtonsNode(), true);
  layOutLowerButtons();
  greyOutReplayButton();
  showIfPresent(playButton, true);
  showIfPresent(titlePanel, true);
  showIfPresent(starHolder, false);

  if (titleText) {
    const eg::TitleWords words = eg::Settings::current().titleWords();
    titleText->setText(words.first + "\n" + words.second);
  }
  showTitleRank();
  EG_ASSERT(gunScript);
  // Holds the gun in place until introSequence gives it its normal forward speed.
  gunScript->forwardSpeed = 0;
  // The records are filled before the holder pops in, so the meters appear with current figures.
  InitMeters();
  ShowMeters(false);
}

// From the third completed level on, the rank screen replaces the picture.
void ShooterPlaySceneController::showTitleRank() {
  // Without a rank text neither choice is made, and both the picture and the rank screen stay
  // hidden as onStart left them.
  if (!rankText) return;
  if (AppState::HighestLevelCompleted() >= 3) {
    setShown(bgImage, false);
    startRoutine(showRankScreen(0));
  } else {
    setShown(bgImage, true);
    setShown(rankScreen, false);
    rankText->setText("");
  }
}

// ---------------------------------------------------------------- pools
namespace {
// Fills a pool with inactive instances; an empty template leaves it empty.
template <std::size_t N, class Extra>
void fillPool(eg::World& world, const eg::Template& t, std::array<eg::Node*, N>& nodes,
              std::array<eg::RigidBody*, N>& bodies, const char* what, Extra&& extra) {
  // The arrays are left untouched in this case, so code that takes from a pool must cope with
  // entries that were never filled.
  if (!t) {
    eg::log::warn("No template for the " + std::string(what) + " pool; it stays empty");
    return;
  }
  // Index i refers to the same instance in every array of a pool. The extra step runs while the
  // instance is still active, and switching it off comes last.
  for (std::size_t i = 0; i < N; ++i) {
    eg::Node& n = world.instantiate(t);
    nodes[i] = &n;
    bodies[i] = n.get<eg::RigidBody>();
    extra(i, n);
    n.setActive(false);
  }
}
}  // namespace

void ShooterPlaySceneController::setUpPools() {
  fillPool(world(), bulletTemplate, bullets, bulletRigidBodies, "bullet", [this](std::size_t i, eg::Node& b) {
    bulletTrails[i] = b.getInChildren<eg::Trail>(true);
    // A bullet without a trail is allowed and keeps a null entry, so users of bulletTrails must
    // test it.
    if (bulletTrails[i]) bulletTrails[i]->setEnabled(false);
  });
  fillPool(world(), enemyBulletTemplate, enemyBullets, enemyBulletRigidBodies, "enemy bullet",
           [](std::size_t, eg::Node&) {});
  fillPool(world(), coinTemplate, coins, coinRigidBodies, "coin", [](std::size_t, eg::Node&) {});
}

// ---------------------------------------------------------------- progress bar and coin counter
void ShooterPlaySceneController::setUpProgressBarAndCoinCounter() {
  colorMesh(progressMeterOuter, eg::Color::black());
  for (eg::MeshRenderer* m : {progressMeterInner, leftSphere, rightSphere}) colorMesh(m, eg::Color::white());
  colorMesh(coinCountBg, coinCountBgColor);
  EG_ASSERT(coinCounterGraphic);
  // The scene's own scale and rotation are kept here as the values to return to, so they must be
  // read before anything alters the graphic.
  coinGraphicOriginalScale = coinCounterGraphic->localScale();
  coinGraphicOriginalRot = coinCounterGraphic->localRotation();
  setText(coinCountText, std::to_string(localCoinCount));
  const int level = AppState::getCurrentLevelNumber();
  setText(currentLevelNumberText, std::to_string(level));
  // The bar runs from the current level to the one after it: on level 7 its ends read 7 and 8.
  setText(nextLevelNumberText, std::to_string(level + 1));
}

// ---------------------------------------------------------------- entry points
void ShooterPlaySceneController::startButtonTapped() {
  if (rankText) rankText->setText("");
  setShown(bgImage, false);
  setShown(rankScreen, false);
  // The total may have changed since onStart copied it, for example through a gun bought on the
  // title screen, so it is read again before play.
  localCoinCount = AppState::CoinCount();
  setText(coinCountText, std::to_string(localCoinCount));
  // This is the same routine a later load starts by itself, so a first level and a next level
  // begin play in the same way.
  startRoutine(introSequence());
}

void ShooterPlaySceneController::LoadSelectedGun() {
  EG_ASSERT(gunScript);
  gunScript->LoadGun();
}

void ShooterPlaySceneController::registerListenerForGunChange(std::function<void()> action) {
  // An empty function does no harm here, since invokeGunChange tests each listener before calling
  // it.
  selectedGunChanged.push_back(std::move(action));
}

// The argument is ignored: the frame rate is requested again whichever way the pause changes.
void ShooterPlaySceneController::onPause(bool) { eg::Time::setTargetFrameRate(60); }
