// The settings page: switches for sound effects and vibration, and the swing
// sensitivity's minus and plus buttons. Each choice is stored the moment it
// is made and applied at once (PlayerPreferences).
#pragma once
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "state/player_preferences.h"

namespace eg {
class MeshRenderer;
class TextMesh;
}  // namespace eg

// One on/off switch of the settings page: a track that is green when on and
// grey when off, a knob that sits right when on, and an ON/OFF label.
class SettingsToggle : public eg::Component {
public:
  enum class Setting { soundEffects, vibration };

  static constexpr eg::Color kOnColor{1, 0.92156863f, 0.015686275f, 1};  // the menus' icon yellow
  static constexpr eg::Color kOffColor{0.55f, 0.55f, 0.55f, 1};
  // How far the knob sits left or right of the track's centre.
  static constexpr float kKnobTravel = 0.3f;  // fits a track 1.1 wide with a knob 0.4 across

  // ---- set in the scene content
  Setting setting = Setting::soundEffects;
  eg::MeshRenderer* trackMesh = nullptr;
  eg::Node* knob = nullptr;
  eg::TextMesh* stateText = nullptr;

  bool isOn() const;
  // Shows the stored state.
  void refresh();

  void onStart() override { refresh(); }
  void onPress() override;
};

// The swing row's minus or plus button: one step down or up, stored at once.
class SwingSensitivityButton : public eg::Component {
public:
  int step = PlayerPreferences::kSwingStep;  // negative on the minus button
  eg::TextMesh* valueText = nullptr;         // "100%", shared by the row's two buttons

  void refresh();
  void onStart() override { refresh(); }
  void onPress() override;
};

// "SOUND EFFECTS" or "VIBRATION".
std::string settingName(SettingsToggle::Setting s);
