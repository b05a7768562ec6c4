// The bomb's, the side cannons' and the missiles' behaviours as content:
// their effects and colours, wired to the parts their templates build
// (templates_targets.cpp, coins_and_shots.cpp).
#pragma once
#include "engine/core/node.h"

class SideCannons;

namespace content {

inline constexpr eg::Color kCannonMetal{0.75f, 0.75f, 0.8f, 1};
inline constexpr eg::Color kCannonTubes{0.95f, 0.6f, 0.1f, 1};

// Adds Bomb and its explosion to a bomb template's root (Base, Disk1-3,
// Colliders, BlastRadius).
void addBombBehaviour(eg::Node& root);

// A cannon set at the player gun's scale (barrels where its side muzzles
// are), with its sparks and SideCannons behaviour, inactive, under `parent`.
SideCannons& makeSideCannonSet(eg::Node& parent, eg::Vec3 at, float scale);

// Adds SideCannonsPowerup and its burst to a pickup template's root (Body,
// Cannons, Tubes, Ring1-3, SideCannons).
void addSideCannonsPowerupBehaviour(eg::Node& root);

// Adds the rigid body, trigger capsule, exhaust, blast volume and Missile
// behaviour to a missile built nose along +Y.
void addMissileBehaviour(eg::Node& missile);

}  // namespace content
