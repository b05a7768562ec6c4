// Registers every scene of the game with the world's scene registry.
#pragma once

namespace content {

inline constexpr const char* kStartupScene = "StartupScene";
inline constexpr const char* kPlayScene = "ShooterLevelScene";

void registerScenes();

}  // namespace content
