// Debris thrown off an exploding object (the gun at its death, a loot box,
// an enemy gun, the boss), and its clearing away piece by piece.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace eg {
class Node;
class RigidBody;
}  // namespace eg

// The rigid body of each piece, in order: every debris piece must have one.
std::vector<eg::RigidBody*> debrisBodies(const std::vector<eg::Node*>& pieces);

// Each piece is pushed away from `centre` and upwards for one physics step
// (with a strength drawn from `minForce` to `maxForce`) and set spinning
// hard; pieces and bodies are parallel lists.
void throwDebris(eg::Vec3 centre, const std::vector<eg::Node*>& pieces, const std::vector<eg::RigidBody*>& bodies,
                 float minForce = 100.01f, float maxForce = 400.01f);

// How many times debris has been thrown in this process (benchmarks tell
// the frames that spawn it apart).
uint64_t debrisThrowCount();

// Shrinks a piece over eighteen frames (1, 0.95 ... 0.15 of its scale),
// then deactivates it and puts its scale back. Start it on the component
// that owns the debris.
eg::Routine shrinkAndDisableObject(eg::Node* piece);
