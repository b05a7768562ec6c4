// The play scene controller's hold on the menu row: which buttons show on
// the title and level-complete screens, and the replay button's grey.
#include "engine/core/assert.h"
#include "play/controller.h"
#include "ui/main_screen_button.h"

eg::Node* ShooterPlaySceneController::lowerButtonsNode() const {
  return lowerButtons ? &lowerButtons->node() : nullptr;
}

// The gun wall, replay and settings buttons; the shop stays hidden.
void ShooterPlaySceneController::layOutLowerButtons() {
  EG_ASSERT(lowerButtons);
  lowerButtons->HideAllBut(MainScreenButtonTypes::TANK);
  lowerButtons->ShowButton(MainScreenButtonTypes::REPLAY);
  lowerButtons->ShowButton(MainScreenButtonTypes::SETTINGS);
}

// Replay means nothing before a level has been played.
void ShooterPlaySceneController::greyOutReplayButton() {
  EG_ASSERT(lowerButtons && lowerButtons->Restart);
  lowerButtons->Restart->greyOut();
}

void ShooterPlaySceneController::colorReplayButtonNormally() {
  EG_ASSERT(lowerButtons && lowerButtons->Restart);
  lowerButtons->Restart->colorNormally();
}
