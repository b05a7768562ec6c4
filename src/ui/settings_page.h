// The settings page: switches for sound effects and vibration, and the swing
// sensitivity (how far the gun turns for a finger's travel). Each choice
// is stored in the key-value store under a key of our own the moment it is
// made, and applied at once; applyStoredPreferences() brings the stored
// choices back at start-up.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eg {
class MeshRenderer;
class TextMesh;
}  // namespace eg

namespace PlayerPreferences {

// Stored as 1 (on) or 0 (off); a missing key means on.
inline constexpr std::string_view key_soundEffectsOn = "settings.soundEffectsOn";
inline constexpr std::string_view key_vibrationOn = "settings.vibrationOn";
// Percent of the normal swing, 50 to 200 in steps of 10; a missing or
// out-of-range value reads as the nearest allowed one (missing: 100).
inline constexpr std::string_view key_swingSensitivity = "settings.swingSensitivity";
inline constexpr int kSwingMin = 50, kSwingMax = 200, kSwingStep = 10, kSwingNormal = 100;

bool soundEffectsOn();
bool vibrationOn();
int swingSensitivityPercent();
void setSwingSensitivityPercent(int percent);
// Store the choice and apply it to the sound manager / haptics at once.
void setSoundEffectsOn(bool on);
void setVibrationOn(bool on);
// Reads both choices from the store and applies them (start-up).
void applyStored();

}  // namespace PlayerPreferences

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
