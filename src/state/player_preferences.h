// The player's preferences: sound effects and vibration on or off. Each is
// stored in the key-value store under a key of our own the moment it is
// chosen and applied at once; applyStored() brings the stored choices back
// at start-up.
#pragma once
#include <string_view>

namespace PlayerPreferences {

// Stored as 1 (on) or 0 (off); a missing key means on.
inline constexpr std::string_view key_soundEffectsOn = "settings.soundEffectsOn";
inline constexpr std::string_view key_vibrationOn = "settings.vibrationOn";

bool soundEffectsOn();
bool vibrationOn();
// Store the choice and apply it to the sound manager / haptics at once.
void setSoundEffectsOn(bool on);
void setVibrationOn(bool on);
// Reads both choices from the store and applies them (start-up).
void applyStored();

}  // namespace PlayerPreferences
