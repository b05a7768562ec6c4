// The names the game's scenes are registered and loaded by.
#pragma once

namespace GameScenes {

inline constexpr const char* kStartup = "StartupScene";
inline constexpr const char* kPlay = "ShooterLevelScene";

}  // namespace GameScenes
