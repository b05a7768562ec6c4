// The bomb: a black base with three green disks standing on the track. The
// first three bullet hits turn one disk red each; the fourth sets it off:
// the visible parts and solid colliders go, the explosion plays, and a blast
// volume is switched on for a tenth of a real second, through which every
// block it reaches is thrown away (the push itself is the block's).
#pragma once
#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eg {
class MeshRenderer;
class ParticleEffect;
class RigidBody;
}  // namespace eg

class Bomb : public eg::Component {
public:
  static constexpr int kPlayerBulletLayer = 14;
  static constexpr float kDefaultBlastPower = 5000;
  // A blast power from a level record is taken only above this.
  static constexpr float kMinRecordBlastPower = 1000;
  static constexpr int kHitsToExplode = 4;

  // ---- parts (set in the template)
  eg::MeshRenderer* baseMesh = nullptr;
  std::array<eg::MeshRenderer*, 3> diskMeshes{};
  eg::RigidBody* body = nullptr;
  eg::ParticleEffect* explosionEffect = nullptr;
  eg::Node* blastRadius = nullptr;  // trigger on the blast layer, inactive until the explosion
  eg::Node* colliders = nullptr;    // holds the solid colliders
  float blastPower = kDefaultBlastPower;
  float baseMass = 1;  // mass at local scale 1

  // ---- state
  std::vector<eg::Color> disk1Colors, disk2Colors, disk3Colors;
  int32_t hitCount = 0;
  bool canBeHitByBullet = true;

  // The creator's record value, when it is large enough to mean a power.
  void setBlastPowerFromRecord(float floatParam1);

  void onStart() override;
  void onContactBegin(const eg::Contact& contact) override;

  eg::Routine waitThenTurnCanBeHitByBulletBackOn();
  eg::Routine waitThenDisableBlastRadius();

private:
  std::vector<eg::Color>& diskColors(int disk);
  void turnDiskRed(int disk);
  void explode();
};
