// Debris thrown off an exploding object: the gun at its death, a loot box, the boss.
#pragma once
#include <vector>

#include "engine/core/math.h"

namespace eg {
class Node;
class RigidBody;
}  // namespace eg

// Each piece is pushed away from `centre` and upwards for one physics step
// (with a strength drawn from `minForce` to `maxForce`) and set spinning
// hard; pieces and bodies are parallel lists.
void throwDebris(eg::Vec3 centre, const std::vector<eg::Node*>& pieces, const std::vector<eg::RigidBody*>& bodies,
                 float minForce = 100.01f, float maxForce = 400.01f);
