// Lower-row buttons: colours, presses and the row's show and hide rules.
#include "ui/main_screen_button.h"

#include <string>

#include "engine/core/log.h"
#include "fx/mesh_colouring.h"
#include "play/controller.h"
#include "state/app_state.h"
#include "ui/button_support.h"

namespace {
using ui_support::colour;

// Only the two end states count as leaving a level, so act() lets REPLAY through in levelComplete
// and died and drops it in any other state.
bool leavingLevel() {
  return AppState::gameState == AppState::GameState::levelComplete || AppState::gameState == AppState::GameState::died;
}
}  // namespace

// The views point at string literals, so they stay valid for as long as a caller keeps them.
std::string_view buttonTypeName(MainScreenButtonTypes type) {
  switch (type) {
    case MainScreenButtonTypes::PLAY: return "PLAY";
    case MainScreenButtonTypes::REPLAY: return "REPLAY";
    case MainScreenButtonTypes::TANK: return "TANK";
    case MainScreenButtonTypes::SHOP: return "SHOP";
    case MainScreenButtonTypes::SETTINGS: return "SETTINGS";
    case MainScreenButtonTypes::GUNWALL_BACK: return "GUNWALL_BACK";
    case MainScreenButtonTypes::SETTINGS_BACK: return "SETTINGS_BACK";
  }
  // Reached only by a value outside the enum, since each enumerator returns above.
  return "UNKNOWN";
}

// ---------------------------------------------------------------- MainScreenButton
void MainScreenButton::colorNormally() {
  colour(bgMesh, AppState::uiPanelBgColor);
  colour(fgMesh, kIconYellow);
}

// Returns at once and leaves the recolouring to the routine. A colorNormally() during its
// two-frame wait is painted over, but one that comes later turns the button back to its normal
// colours.
void MainScreenButton::greyOut() { startRoutine(greyOutRoutine()); }

eg::Routine MainScreenButton::greyOutRoutine() {
  co_await eg::WaitFrame{};
  co_await eg::WaitFrame{};
  colour(bgMesh, kGreyBackground);
  colour(fgMesh, kGreyIcon);
}

void MainScreenButton::onPress() {
  // Logged before the controls check, so a press that is then ignored still shows in the log.
  eg::log::info("BUTTON PRESSED: " + std::string(buttonTypeName(ButtonType)));
  if (!AppState::controlsEnabled) {
    eg::log::info("Controls disabled");
    return;
  }
  act();
}

// Runs only after onPress() has found the controls enabled. PLAY and SHOP leave before the
// controller is looked up, as does REPLAY outside the two end states.
void MainScreenButton::act() {
  if (ButtonType == MainScreenButtonTypes::PLAY || ButtonType == MainScreenButtonTypes::SHOP) return;
  // Only a level being left can be replayed: on the title screen the greyed
  // replay button does nothing.
  if (ButtonType == MainScreenButtonTypes::REPLAY && !leavingLevel()) return;
  ShooterPlaySceneController* c = playController("the button's action");
  if (!c) return;
  switch (ButtonType) {
    case MainScreenButtonTypes::REPLAY:
      // The next-level button makes the same call below without touching this flag, so here the
      // flag is what marks a replay. It is set first so that it already holds when the call runs.
      AppState::restartLevel = true;
      c->nextLevelButtonTapped();
      break;
    case MainScreenButtonTypes::TANK: c->openGunwall(); break;
    case MainScreenButtonTypes::SETTINGS: c->openSettingsPage(); break;
    case MainScreenButtonTypes::GUNWALL_BACK: c->closeGunwall(); break;
    case MainScreenButtonTypes::SETTINGS_BACK: c->closeSettingsPage(); break;
    // The early return above has already taken these two; listing them keeps the switch complete
    // without a default.
    case MainScreenButtonTypes::PLAY:
    case MainScreenButtonTypes::SHOP: break;
  }
}

// ---------------------------------------------------------------- LowerButtons
MainScreenButton* LowerButtons::buttonFor(MainScreenButtonTypes type) const {
  switch (type) {
    case MainScreenButtonTypes::REPLAY: return Restart;
    case MainScreenButtonTypes::TANK: return Tank;
    case MainScreenButtonTypes::SHOP: return Shop;
    case MainScreenButtonTypes::SETTINGS: return Settings;
    default: return nullptr;
  }
}

void LowerButtons::setShown(MainScreenButtonTypes type, bool shown) {
  // A null covers both a type with no place in the row and a field that was not set; either way
  // nothing changes.
  if (MainScreenButton* b = buttonFor(type)) b->node().setActive(shown);
}

void LowerButtons::ShowButton(MainScreenButtonTypes button) { setShown(button, true); }
void LowerButtons::HideButton(MainScreenButtonTypes button) { setShown(button, false); }

namespace {
constexpr MainScreenButtonTypes kRow[] = {MainScreenButtonTypes::REPLAY, MainScreenButtonTypes::TANK,
                                          MainScreenButtonTypes::SHOP, MainScreenButtonTypes::SETTINGS};
}

// The order matters: `button` is itself in the row, so showing it must come after the loop that
// hides it. With PLAY, which has no place here, all four end up hidden.
void LowerButtons::HideAllBut(MainScreenButtonTypes button) {
  for (MainScreenButtonTypes t : kRow) HideButton(t);
  ShowButton(button);
}

// The exception comes last here too, or the loop would show it again. With PLAY all four stay
// shown.
void LowerButtons::ShowAllBut(MainScreenButtonTypes button) {
  for (MainScreenButtonTypes t : kRow) ShowButton(t);
  HideButton(button);
}
