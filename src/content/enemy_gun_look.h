// The enemy gun's behaviour as content: its colours, its explosion and the
// wiring to the parts the enemy gun template builds (Cube with Stripe1-3,
// Cylinder, ShotSpawn, Debris with CubeDebris and BarrelDebris pieces).
#pragma once
#include "engine/core/node.h"

namespace content {

inline constexpr eg::Color kEnemyGunBody{0.72f, 0.12f, 0.12f, 1};
inline constexpr eg::Color kEnemyGunBarrel{0.32f, 0.32f, 0.35f, 1};

// Adds EnemyGun and its explosion to an enemy gun template's root.
void addEnemyGunBehaviour(eg::Node& root);

}  // namespace content
