// The physics system: one Bullet world per scene, stepped by the engine's
// fixed step. Each step, after every component's onPhysicsStep, it
//   1. takes in what changed (new or changed bodies and colliders, nodes
//      moved or scaled by code, layer changes),
//   2. steps Bullet once by exactly the step length,
//   3. writes the poses of awake bodies back to their nodes,
//   4. delivers contact and trigger begin events, in a stable order.
// Deterministic: the same scene and inputs give bit-identical poses.
//
// Construct it after the world and let it die before (declare it after):
//   World world;  PhysicsSystem physics(world);
// It adds itself to the world's systems and takes in the bodies and
// colliders already there.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/world.h"
#include "engine/physics/collision_layers.h"
#include "engine/physics/contact.h"

namespace eg {

namespace detail {
class Physics;
}

class PhysicsSystem final : public EngineSystem {
public:
  static constexpr float kGravity = -9.81f;
  static constexpr float kDefaultRayLength = 1000.0f;

  explicit PhysicsSystem(World& world);
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  // The system of the current world (the one the engine runs), or null.
  static PhysicsSystem* current();
  // The system of `world`, or null.
  static PhysicsSystem* of(const World& world);
  World& world() const { return world_; }

  // The first collider on `layerMask` (see layerBit) that the ray from
  // `origin` along `direction` meets within `maxDistance`; triggers count
  // unless `hitTriggers` is false. A zero or non-finite direction is logged
  // and hits nothing.
  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kDefaultRayLength,
                                    uint32_t layerMask = kAllLayers, bool hitTriggers = true);

  // Bodies in the Bullet world, and how many of them are awake (tests, benchmarks).
  int bodyCount() const;
  int awakeBodyCount() const;

  // ---- EngineSystem
  void physicsStep(float stepSeconds) override;
  void sceneUnloading() override;
  void sceneLoaded(const std::string& name) override;

private:
  World& world_;
  std::unique_ptr<detail::Physics> physics_;
};

}  // namespace eg
