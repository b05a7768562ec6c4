// An enemy bullet: a ball with a ring, like the player's bullet but in
// colours of its own. The play scene controller pools and launches them for
// the enemy guns and the boss; a bullet has no contact rule of its own: the
// player's gun dies on touching one (its layer is deadly to the gun).
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eg {
class MeshRenderer;
class RigidBody;
}  // namespace eg

class EnemyBullet : public eg::Component {
public:
  eg::MeshRenderer* sphereMesh = nullptr;
  eg::MeshRenderer* ringMesh = nullptr;
  eg::Color sphereColor{1, 0.15f, 0.1f, 1};
  eg::Color ringColor{0.6f, 0.05f, 0.1f, 1};
  eg::RigidBody* body = nullptr;

  // First activation (the pool makes bullets inactive): the jittered colours.
  void onStart() override;
};
