// The jolt of a shot, shared by the player's gun and the enemy guns: the
// body moves back by 0.3 and the barrel by 0.6 along their parent's -Z, and
// both ease home over ten frames (0.7 of the offset each frame).
#pragma once
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace eg {
class Node;
}

// Both parts must be set. Start it on the component that owns them.
eg::Routine recoil(eg::Node* body, eg::Vec3 bodyRest, eg::Node* barrel, eg::Vec3 barrelRest);
