// The player's vehicle and its bullet as scene content: the vehicle's node
// tree (model holders, muzzles, effects, debris, trigger volume) and the
// pooled bullet's template.
//
// How a gun model (content/gun_models) fits the vehicle: Gun::LoadGun puts
// the model's Cube part at (0.5, 0, 0) in the body holder and its Cylinder
// part at (0, -1.2, 0), turned (0, 0, 90), in the barrel holder. With the
// holders placed as below, a model builds
//   - its Cube part around the vehicle's origin: the centre of the vehicle's
//     footprint on the floor (y = 0 is the floor's top), front towards +Z,
//     within kBodyFootprint and up to about kBarrelHeight;
//   - its Cylinder part as the barrel along the part's own +Z from its
//     origin (the breech), which lands at kBarrelBreech on the vehicle;
//     about kBarrelLength long (the muzzle point is fixed at its tip).
#pragma once
#include "engine/core/math.h"
#include "engine/core/world.h"

namespace content::player_gun {

inline constexpr eg::Vec3 kBodyFootprint{1.5f, 0, 2.0f};  // width and length of the body
inline constexpr float kBarrelHeight = 0.95f;             // the barrel's axis above the floor
inline constexpr eg::Vec3 kBarrelBreech{0, kBarrelHeight, 0.1f};
inline constexpr float kBarrelLength = 1.4f;
inline constexpr eg::Vec3 kMuzzle{0, kBarrelHeight, kBarrelBreech.z + kBarrelLength + 0.15f};
// Holders: the loaded parts' fixed offsets (above) cancel out here.
inline constexpr eg::Vec3 kCubeHolderPosition{-0.5f, 0, 0};
inline constexpr eg::Vec3 kCylinderHolderPosition{kBarrelBreech.x, kBarrelBreech.y + 1.2f, kBarrelBreech.z};
// Side-cannon muzzles, left and right of the body.
inline constexpr eg::Vec3 kSideMuzzleLeft{-1.15f, 0.6f, 1.3f};
inline constexpr eg::Vec3 kSideMuzzleRight{1.15f, 0.6f, 1.3f};
// What touches the gun: a box round the body and barrel, 0.35 off the floor,
// so flat debris lying on the road (lower than any shot can hit) passes under.
inline constexpr eg::Vec3 kTriggerSize{1.4f, 0.9f, 2.2f};
inline constexpr eg::Vec3 kTriggerCenter{0, 0.8f, 0.2f};
// The trigger that wakes a boss: it reaches 45 ahead of the gun, where a
// boss stands clear in the upper half of the view, and across the arena.
inline constexpr eg::Vec3 kBossWakeSize{12, 8, 45};
inline constexpr eg::Vec3 kBossWakeCenter{0, 4, kBossWakeSize.z / 2};

// The vehicle with its Gun (models list empty: the scene sets it).
eg::Node& vehicle(eg::World& world);
// A player bullet: ball, ring, trail, dynamic body on layer 14.
eg::Node& bullet(eg::World& world);

}  // namespace content::player_gun
