// Debris thrown off an exploding object: the gun at its death, a loot box.
#pragma once
#include <vector>

#include "engine/core/math.h"

namespace eg {
class Node;
class RigidBody;
}  // namespace eg

// Each piece is pushed away from `centre` and upwards for one physics step
// and set spinning hard; pieces and bodies are parallel lists.
void throwDebris(eg::Vec3 centre, const std::vector<eg::Node*>& pieces,
                 const std::vector<eg::RigidBody*>& bodies);
