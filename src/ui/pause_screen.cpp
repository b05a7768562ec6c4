// The pause buttons: each press goes to the controller.
#include "ui/pause_screen.h"

#include "engine/core/log.h"
#include "engine/render/text_mesh.h"
#include "play/controller.h"
#include "state/player_preferences.h"

// Turns presses on the pause buttons into controller calls, while the sound button changes the
// stored preference itself and then rereads it for its label. Without a controller a press does
// nothing beyond the pause button's log line.
void PauseButton::onPress() {
  eg::log::info("Pause button pressed");
  if (auto* c = playController("the pause button")) c->pauseGame();
}

void PauseMenuButton::refresh() {
  // Resume and quit buttons pass through here from onStart() too and are left alone.
  if (action == Action::sound && label)
    label->setText(PlayerPreferences::soundEffectsOn() ? "SOUND: ON" : "SOUND: OFF");
}

void PauseMenuButton::onPress() {
  auto* c = playController("the pause menu");
  if (!c) return;
  switch (action) {
    case Action::resume:
      eg::log::info("Resume pressed");
      c->resumeGame();
      break;
    case Action::sound:
      PlayerPreferences::setSoundEffectsOn(!PlayerPreferences::soundEffectsOn());
      eg::log::info(PlayerPreferences::soundEffectsOn() ? "Sound switched on" : "Sound switched off");
      // Must follow the store above, because the label is built from the preference and not from
      // the press.
      refresh();
      break;
    case Action::quitToTitle:
      eg::log::info("Quit to title pressed");
      c->quitToTitle();
      break;
  }
  // Set after any of the three actions, but not when the controller was absent.
  c->fingerTakenByAButton = true;
}
