// A player bullet: a small ball with a ring round it on a rigid body. The
// play scene controller pools, launches and hides them; the bullet itself
// mottles its colours, grows heavier with every death since the last
// completed level, and knocks audibly on blocks (at most every 0.2 s).
// Targets recognise it by its layer and decide what happens to it.
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eg {
class MeshRenderer;
class RigidBody;
}  // namespace eg

class Bullet : public eg::Component {
public:
  static constexpr int kLayer = 14;
  static constexpr int kBlockLayer = 0;
  static constexpr float kJitter = 0.02f;

  eg::MeshRenderer* sphereMesh = nullptr;
  eg::MeshRenderer* ringMesh = nullptr;
  eg::Color sphereColor{1, 0.85f, 0.2f, 1};
  eg::Color ringColor{1, 0.45f, 0.1f, 1};
  eg::RigidBody* body = nullptr;
  bool canMakeBlockHitSound = true;

  // Mass per death since the last completed level, as a share of the template's.
  static constexpr float kMassPerDeath = 0.09f;

  // First activation (the pool makes bullets inactive): colours and mass.
  void onStart() override;
  // Each launch starts with the knock free, even when the last flight ended
  // inside its 0.2 s (a deactivated bullet's routine never finishes).
  void onEnable() override { canMakeBlockHitSound = true; }
  void onContactBegin(const eg::Contact& contact) override;

  eg::Routine waitThenTurnCanMakeSoundBackOn();
};
