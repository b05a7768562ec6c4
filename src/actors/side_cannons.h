// Side cannons: two extra barrels bolted onto the player's gun for 7 s of
// real time, during which it fires from three barrels, twice as often and
// faster, and drives 2.5 times as fast. They come out of a spinning pickup
// on the track (SideCannonsPowerup: three white rings, each bullet hit turns
// one green, the fourth bursts it) or from the triple-shot button; either
// way the cannon set (SideCannons) flies to the camera in slow motion, flips
// over, drops onto the gun and the boost runs.
#pragma once
#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eg {
class BoxCollider;
class Mesh;
class MeshRenderer;
class ParticleEffect;
}  // namespace eg

class SideCannons : public eg::Component {
public:
  static constexpr float kSlowMotionTimeScale = 0.6f;
  static constexpr float kPlayTimeScale = 2;
  static constexpr float kBoostSpeedFactor = 2.5f;
  static constexpr float kBoostRealSeconds = 7;

  // ---- parts and colours (set in the template)
  std::vector<eg::MeshRenderer*> cannonMeshes;  // the two barrels
  eg::MeshRenderer* storageMesh = nullptr;      // their mounting
  eg::MeshRenderer* tubesMesh = nullptr;
  eg::Color barrelColor = eg::Color::white();
  eg::Color tubesColor = eg::Color::white();
  eg::ParticleEffect* sparks = nullptr;

  void runPowerupSequence();
  // Flight to the camera, onto the gun, the boost, and away. Runs on this set.
  eg::Routine powerupSequence();

  void onStart() override;

private:
  void blendTowardsHolder(float t);
};

class SideCannonsPowerup : public eg::Component {
public:
  static constexpr int kPlayerBulletLayer = 14;
  static constexpr int kHitsToBurst = 4;
  static constexpr float kSpinDegreesPerSecond = 50;
  static constexpr eg::Color kRingGreen{0, 0.5f, 0, 0.5f};  // green / 2, as the rings show it

  // ---- parts and colours (set in the template)
  eg::MeshRenderer* bodyMesh = nullptr;
  eg::MeshRenderer* cannonsMesh = nullptr;
  eg::MeshRenderer* tubesMesh = nullptr;
  std::array<eg::MeshRenderer*, 3> ringMeshes{};
  eg::BoxCollider* boxCollider = nullptr;
  eg::ParticleEffect* explosionEffect = nullptr;
  eg::Color bodyColor = eg::Color::white();
  eg::Color cannonsColor = eg::Color::white();
  eg::Color tubesColor = eg::Color::white();
  eg::Node* sideCannons = nullptr;  // inactive until collected
  SideCannons* sideCannonsScript = nullptr;

  // ---- state
  std::vector<eg::Color> ringColorsWhite, ringColorsGreen;
  // The rings' own meshes (taken at start; null for an absent ring).
  eg::Mesh* ring1mesh = nullptr;
  eg::Mesh* ring2mesh = nullptr;
  eg::Mesh* ring3mesh = nullptr;
  int32_t hitCount = 0;
  bool canBeHitByBullet = true;

  void onStart() override;
  void onFrame() override;
  void onContactBegin(const eg::Contact& contact) override;

  eg::Routine waitThenTurnCanBeHitByBulletBackOn();
  eg::Routine waitThenDisable();

private:
  void burst();
  eg::Mesh* ringMesh(int ring) const { return ring == 0 ? ring1mesh : ring == 1 ? ring2mesh : ring3mesh; }
};
