// The settings page's switches.
#include "ui/settings_page.h"

#include <algorithm>

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/platform/haptics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "state/app_state.h"
#include "state/player_preferences.h"

// ---------------------------------------------------------------- SettingsToggle
std::string settingName(SettingsToggle::Setting s) {
  // Any value but soundEffects counts as vibration, here as in isOn() and onPress(); a third
  // setting would need a case in all three.
  return s == SettingsToggle::Setting::soundEffects ? "SOUND EFFECTS" : "VIBRATION";
}

bool SettingsToggle::isOn() const {
  return setting == Setting::soundEffects ? PlayerPreferences::soundEffectsOn() : PlayerPreferences::vibrationOn();
}

// Redraws track, knob and text from the stored preference, so it must run after each change to it.
void SettingsToggle::refresh() {
  EG_ASSERT(trackMesh && knob && stateText);
  const bool on = isOn();
  trackMesh->mutableMesh().setColor(on ? kOnColor : kOffColor);
  const eg::Vec3 p = knob->localPosition();
  // The knob sits at equal distances either side of x = 0; its y and z are kept from the scene.
  knob->setLocalPosition({on ? kKnobTravel : -kKnobTravel, p.y, p.z});
  stateText->setText(on ? "ON" : "OFF");
}

void SettingsToggle::onPress() {
  if (!AppState::controlsEnabled) {
    eg::log::info("Controls disabled");
    return;
  }
  // The new value is worked out once, before the store; calling isOn() again afterwards would give
  // the opposite answer to negate.
  const bool on = !isOn();
  eg::log::info("SETTING CHANGED: " + settingName(setting) + (on ? " ON" : " OFF"));
  if (setting == Setting::soundEffects) PlayerPreferences::setSoundEffectsOn(on);
  else PlayerPreferences::setVibrationOn(on);
  // Felt only when vibration is (now) on: turning it on answers with a tick.
  eg::Haptics::current().play(eg::HapticKind::selection);
  // Comes after the store, since refresh() reads the preference again and would otherwise draw the
  // old state.
  refresh();
}

// ---------------------------------------------------------------- SwingSensitivityButton
void SwingSensitivityButton::refresh() {
  EG_ASSERT(valueText);
  // Shows the stored percentage as a whole number, for example 100 as "100%".
  valueText->setText(std::to_string(PlayerPreferences::swingSensitivityPercent()) + "%");
}

void SwingSensitivityButton::onPress() {
  if (!AppState::controlsEnabled) {
    eg::log::info("Controls disabled");
    return;
  }
  // Each press moves the stored value by this button's own `step`, so the sign of `step` decides
  // whether it raises or lowers it.
  PlayerPreferences::setSwingSensitivityPercent(PlayerPreferences::swingSensitivityPercent() + step);
  // Reads the value back instead of reusing the sum, so the log, like the label, reports what the
  // preferences now hold.
  eg::log::info("SETTING CHANGED: SWING " + std::to_string(PlayerPreferences::swingSensitivityPercent()) + "%");
  eg::Haptics::current().play(eg::HapticKind::selection);
  refresh();
}
