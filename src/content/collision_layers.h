// The game's collision layers and which of them touch. Blocks, the finish
// volume, bullets, blast volumes, deadly things and turn triggers sit on the
// numbers the game's rules test; the rest are ours. applyCollisionLayers()
// writes the table once at start-up: the game's layers touch only the pairs
// listed there; the unused layers keep colliding with everything.
#pragma once
#include "engine/physics/collision_layers.h"

namespace content {

namespace layer {
inline constexpr int blocks = 0;     // blocks; deadly to the gun
inline constexpr int track = 8;      // floors, walls, bridges, the end piece's body
inline constexpr int gun = 9;        // the player's gun (its trigger volume)
inline constexpr int bossWake = 10;  // the trigger carried with the gun that wakes a boss
inline constexpr int boss = 11;
inline constexpr int finish = 12;        // the end piece's finish volume
inline constexpr int targets = 13;       // loot boxes, bombs, enemy guns, the side-cannon pickup
inline constexpr int bullets = 14;       // the player's bullets
inline constexpr int blast = 15;         // blast volumes of bombs and missiles
inline constexpr int deadly = 16;        // enemy bullets and hazards
inline constexpr int loose = 17;         // coins, debris
inline constexpr int turns = 18;         // turn triggers
inline constexpr int catchVolume = 19;   // below the track
inline constexpr int menus = 20;         // buttons: pressed by raycast, touch nothing
inline constexpr int missiles = 21;      // air-strike missiles: set off by whatever they fly into
inline constexpr int replayBanner = 30;  // drawn by the replay banner's own camera only
}  // namespace layer

// Sets the engine's collision table to the game's.
void applyCollisionLayers();

}  // namespace content
