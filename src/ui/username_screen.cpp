// The name entry screen: keyboard, the typed text, the caret and DONE.
#include "ui/username_screen.h"

#include <cmath>

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/screen_keyboard.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "fx/mesh_colouring.h"
#include "play/controller.h"
#include "state/app_state.h"
#include "state/display_name.h"
#include "ui/button_support.h"
#include "ui/rank_screen.h"

namespace {
constexpr float kCaretBlinkSeconds = 0.5f;  // on, then off, as long each
constexpr float kCaretGap = 0.05f;          // between the text's end and the caret
}  // namespace

using ui_support::colour;

void UsernameScreen::onStart() {
  colour(bgMesh, BGColor);
  colour(inputMesh, InputColor);
  colour(doneBtnMesh, DoneBtnColor);
  EG_ASSERT(InputText);
  InputText->setText(AppState::Username());
}

void UsernameScreen::OpenKeyboard() {
  if (!eg::ScreenKeyboard::supported()) return;  // the screen then only shows the stored name
  kb = &eg::ScreenKeyboard::open(InputText->text());
  caretClock_ = 0;
}

void UsernameScreen::CloseKeyboard() {
  if (kb) kb->setActive(false);
}

void UsernameScreen::DiscardTyping() {
  if (kb) kb->setText(AppState::Username());
  if (InputText) InputText->setText(AppState::Username());
}

void UsernameScreen::onFrame() {
  readKeyboard();
  placeCaret();
  // Return on the keyboard does what DONE does.
  if (kb && kb->active() && kb->done()) onPress();
}

// The field shows what will be stored, and the keyboard is cut back to it,
// so a backspace always takes off a character the player can see.
void UsernameScreen::readKeyboard() {
  if (!kb || kb->text() == text) return;
  text = cleanDisplayName(kb->text());
  if (kb->text() != *text) kb->setText(*text);
  InputText->setText(*text);
}

void UsernameScreen::placeCaret() {
  if (!caret) return;
  const bool typing = kb && kb->active();
  caretClock_ += eg::Time::unscaledDeltaTime();
  caret->setActive(typing && std::fmod(caretClock_, 2 * kCaretBlinkSeconds) < kCaretBlinkSeconds);
  if (!typing || !InputText) return;
  const eg::Vec3 at = InputText->node().localPosition();
  caret->setLocalPosition({at.x + InputText->extent().x / 2 + kCaretGap, at.y, caret->localPosition().z});
}

void UsernameScreen::onPress() {
  eg::log::info("USERNAME DONE PRESSED");
  if (!AppState::controlsEnabled) {
    eg::log::info("Controls disabled");
    return;
  }
  ShooterPlaySceneController* const c = ShooterPlaySceneController::staticRef;
  if (!c || !screenAtFullSize(node()) || c->isRankScreenActive()) return;
  submitName();
}

// The name is stored as shown, the empty one too. The rank screen's pop-in
// runs on the controller, so it ends at full size even though this screen
// is deactivated when its shrink ends.
void UsernameScreen::submitName() {
  ShooterPlaySceneController& c = *ShooterPlaySceneController::staticRef;
  AppState::Username(InputText ? InputText->text() : std::string{});
  c.startRoutine(c.showRankScreen(0));
  c.hideUsernameScreen();
}
