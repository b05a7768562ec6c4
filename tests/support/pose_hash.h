// One number for where every rigid body of a world is: FNV-1a over the bits
// of each body's position and rotation, in creation order. Two runs that
// simulate alike give the same number; one differing bit anywhere does not.
#pragma once
#include <cstdint>
#include <cstring>

#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"

namespace eg::test {

inline uint64_t poseHash(const World& world) {
  uint64_t hash = 14695981039346656037ull;
  const auto mix = [&hash](float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) hash = (hash ^ ((bits >> (8 * i)) & 0xFF)) * 1099511628211ull;
  };
  for (const RigidBody* body : world.findComponents<RigidBody>()) {
    const Vec3 p = body->position();
    const Quat q = body->rotation();
    for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) mix(f);
  }
  return hash;
}

}  // namespace eg::test
