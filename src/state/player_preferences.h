// The player's preferences: sound effects and vibration on or off, and the
// swing sensitivity (how far the gun turns for a finger's travel). Each is
// stored in the key-value store under a key of our own the moment it is
// chosen and applied at once; applyStored() brings the stored choices back
// at start-up.
#pragma once
#include <string_view>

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
