// The level part of the shooter play scene: the colour schemes, the two
// snippet-building markers at the world origin, the catch volume below the
// track and the level manager, which assembles the track of the current
// level as it starts (before the scene's first frame).
#pragma once
#include "engine/core/world.h"
#include "level/shooter_level_manager.h"

namespace content {

// Where the catch volume lies: its top well below the floors, wide enough
// for any level (it is one box under everything).
inline constexpr float kCatchVolumeTop = -15;
inline constexpr float kCatchVolumeHalfWidth = 3000;

// Adds the level to the scene being built. The play scene calls this after
// creating its main camera (whose background the scheme sets); a test or
// tool adds only this and a physics system.
ShooterLevelManager& addShooterLevel(eg::World& world);

}  // namespace content
