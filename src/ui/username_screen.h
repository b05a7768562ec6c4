// The name entry screen: the player types a display name on the on-screen
// keyboard (cleaned and cut to 12 UTF-16 units as typed: the field and the
// keyboard hold exactly what will be stored) and presses DONE, which stores
// the name and brings the rank screen back with it on the player's line.
// The play scene controller grows the screen, opens the keyboard once it is
// grown, and closes the keyboard as it shrinks the screen away.
#pragma once
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eg {
class MeshRenderer;
class ScreenKeyboard;
class TextMesh;
}  // namespace eg

class UsernameScreen : public eg::Component {
public:
  // ---- set in the scene content
  eg::MeshRenderer* bgMesh = nullptr;
  eg::MeshRenderer* inputMesh = nullptr;
  eg::MeshRenderer* doneBtnMesh = nullptr;
  eg::TextMesh* InputText = nullptr;
  eg::TextMesh* DoneBtnText = nullptr;
  eg::Color BGColor{0.1f, 0.12f, 0.2f, 1};
  eg::Color InputColor{0.95f, 0.95f, 0.95f, 1};
  eg::Color DoneBtnColor{0.22f, 0.5f, 0.16f, 1};
  // Optional: a caret that blinks after the typed text while the keyboard is open.
  eg::Node* caret = nullptr;

  // ---- kept by the code
  std::optional<std::string> text;   // the keyboard text last read
  eg::ScreenKeyboard* kb = nullptr;  // the open keyboard, null before one was opened

  void OpenKeyboard();
  void CloseKeyboard();
  // Back closes the entry without storing: what was typed is dropped, so
  // the field shows the stored name again, and opens with it next time.
  void DiscardTyping();

  void onStart() override;
  void onFrame() override;
  void onPress() override;
  // A screen going away (or a scene reload) never leaves the keyboard up.
  void onDisable() override { CloseKeyboard(); }

private:
  void readKeyboard();
  void placeCaret();
  void submitName();
  float caretClock_ = 0;
};
