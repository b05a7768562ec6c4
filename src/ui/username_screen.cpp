// The name entry screen: keyboard, the typed text, the caret and DONE.
#include "ui/username_screen.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/screen_keyboard.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "fx/mesh_colouring.h"
#include "play/controller.h"
#include "state/app_state.h"
#include "ui/rank_screen.h"

namespace {
constexpr float kCaretBlinkSeconds = 0.5f;  // on, then off, as long each
constexpr float kCaretGap = 0.05f;          // between the text's end and the caret

void colour(eg::MeshRenderer* mesh, eg::Color c) {
  if (mesh) Tolvane::Util::Utilities::SetMeshColor(*mesh, c);
}
}  // namespace

std::string UsernameScreen::firstUtf16Units(std::string_view utf8, std::size_t units) {
  std::size_t taken = 0, i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t bytes = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    const std::size_t needs = bytes == 4 ? 2 : 1;  // beyond the BMP: a surrogate pair
    if (taken + needs > units) break;
    taken += needs;
    i += bytes;
  }
  return std::string(utf8.substr(0, std::min(i, utf8.size())));
}

void UsernameScreen::onStart() {
  colour(bgMesh, BGColor);
  colour(inputMesh, InputColor);
  colour(doneBtnMesh, DoneBtnColor);
  if (InputText) InputText->setText(AppState::Username());
}

void UsernameScreen::OpenKeyboard() {
  if (!eg::ScreenKeyboard::supported()) return;  // the screen then only shows the stored name
  kb = &eg::ScreenKeyboard::open(InputText ? InputText->text() : std::string{});
  caretClock_ = 0;
}

void UsernameScreen::CloseKeyboard() {
  if (kb) kb->setActive(false);
}

void UsernameScreen::onFrame() {
  readKeyboard();
  placeCaret();
  // Return on the keyboard does what DONE does.
  if (kb && kb->active() && kb->done()) onPress();
}

// The screen shows at most kMaxNameLength of what is typed; the keyboard's
// own text is left as it is.
void UsernameScreen::readKeyboard() {
  if (!kb || kb->text() == text) return;
  text = firstUtf16Units(kb->text(), kMaxNameLength);
  if (InputText) InputText->setText(*text);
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
