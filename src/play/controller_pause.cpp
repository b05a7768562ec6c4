// The play scene controller's pause: the world is asked to stand still
// (the engine then runs no steps, routines or frames, while presses and
// drawing go on), the overlay shows, and the back key finds what to close.
#include <vector>

#include "actors/gun.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "play/controller.h"
#include "play/controller_parts.h"
#include "state/app_state.h"
#include "ui/pause_screen.h"
#include "ui/username_screen.h"

using namespace play_detail;

bool ShooterPlaySceneController::canPause() const {
  return AppState::gameState == AppState::GameState::playing && gunScript && !gunScript->died &&
         !gunScript->reachedTheFinish && !gunwallOpen && !settingsPageOpen;
}

bool ShooterPlaySceneController::gamePaused() const { return world().pauseRequested(); }

void ShooterPlaySceneController::pauseGame() {
  fingerTakenByAButton = true;
  if (gamePaused() || !canPause()) return;
  eg::log::info("Game paused");
  world().requestPause(true);
  mouseDown = false;
  setShown(pauseButton, false);
  if (pauseScreen) {
    pauseScreen->setActive(true);
    std::vector<PauseMenuButton*> buttons;
    pauseScreen->getAllInChildren(buttons, true);
    for (PauseMenuButton* b : buttons) b->refresh();
  }
}

void ShooterPlaySceneController::resumeGame() {
  if (!gamePaused()) return;
  eg::log::info("Game resumed");
  world().requestPause(false);
  setShown(pauseScreen, false);
  setShown(pauseButton, true);
}

void ShooterPlaySceneController::quitToTitle() {
  eg::log::info("Quit to title");
  world().requestPause(false);
  AppState::gameState = AppState::GameState::introScreen;
  world().loadScene(world().sceneName());
}

// Everywhere but on the bare title screen: there back is the system's (a
// phone leaves the app). In play, at a death or a level's end a press may
// do nothing, but it must not leave the game by the way.
bool ShooterPlaySceneController::backHasAUse() const {
  return AppState::gameState != AppState::GameState::introScreen || isUsernameScreenActive() || settingsPageOpen ||
         gunwallOpen;
}

void ShooterPlaySceneController::backPressed() {
  if (isUsernameScreenActive()) {
    eg::log::info("Back: name entry closed");
    if (auto* screen = usernameScreen->get<UsernameScreen>()) screen->DiscardTyping();
    startRoutine(showRankScreen(0));
    hideUsernameScreen();
  } else if (settingsPageOpen) {  // it slides over the gun wall: the one on top closes first
    eg::log::info("Back: settings closed");
    closeSettingsPage();
  } else if (gunwallOpen) {
    eg::log::info("Back: gun wall closed");
    closeGunwall();
  } else if (gamePaused()) {
    resumeGame();
  } else if (canPause()) {
    pauseGame();
  }
}
