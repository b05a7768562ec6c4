// Storing and applying the player's preferences.
#include "state/player_preferences.h"

#include <algorithm>

#include "engine/platform/haptics.h"
#include "engine/platform/key_value_store.h"
#include "fx/sound_manager.h"

namespace PlayerPreferences {

namespace {
// Any nonzero stored value counts as on, not just the 1 that the setters write.
bool stored(std::string_view key) { return eg::KeyValueStore::current().getInt(key, 1) != 0; }

void applySoundEffects(bool on) {
  // Without a sound manager this does nothing, but setSoundEffectsOn() has stored the choice by
  // then, so it is not lost.
  if (SoundManager::staticRef) SoundManager::staticRef->soundEffectsOn = on;
}
}  // namespace

bool soundEffectsOn() { return stored(key_soundEffectsOn); }
bool vibrationOn() { return stored(key_vibrationOn); }

int swingSensitivityPercent() {
  // Clamped on reading as well as on writing: a stored 500 reads as 200 and a stored 10 as 50.
  return std::clamp(eg::KeyValueStore::current().getInt(key_swingSensitivity, kSwingNormal), kSwingMin, kSwingMax);
}

void setSwingSensitivityPercent(int percent) {
  // Enforces the range but not the step: 230 is stored as 200, while 73 stays 73.
  eg::KeyValueStore::current().setInt(key_swingSensitivity, std::clamp(percent, kSwingMin, kSwingMax));
}

void setSoundEffectsOn(bool on) {
  eg::KeyValueStore::current().setInt(key_soundEffectsOn, on ? 1 : 0);
  applySoundEffects(on);
}

void setVibrationOn(bool on) {
  eg::KeyValueStore::current().setInt(key_vibrationOn, on ? 1 : 0);
  eg::Haptics::current().setEnabled(on);
}

void applyStored() {
  applySoundEffects(soundEffectsOn());
  eg::Haptics::current().setEnabled(vibrationOn());
}

}  // namespace PlayerPreferences
