// An air-strike missile. Launched by the play scene controller above the
// gun, it drives itself along its up axis by its own thrust and goes off on
// the first thing its body touches, whatever that is: it stops, vanishes and
// switches on a blast volume for a tenth of a real second that throws nearby
// blocks away six times as hard as a bomb's default.
#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eg {
class Collider;
class MeshRenderer;
class RigidBody;
}  // namespace eg

class Missile : public eg::Component {
public:
  static constexpr float kBlastPower = 30000;
  static constexpr float kMinThrust = 4.5f, kMaxThrust = 12.1f;
  // Below this height it has missed everything.
  static constexpr float kLostHeight = -10;

  // ---- parts (set in the template)
  eg::RigidBody* body = nullptr;
  eg::Collider* capsuleCollider = nullptr;   // a trigger: any contact through it sets the missile off
  std::vector<eg::MeshRenderer*> renderers;  // the body's meshes
  eg::Node* particleEffect = nullptr;        // the flight effect
  eg::Node* blastRadius = nullptr;           // trigger on the blast layer, inactive until the explosion

  // Thrust per physics step: drawn once at first activation, 0 once exploded.
  float force = 10;

  bool exploded() const { return force <= 1; }

  void onStart() override;
  void onPhysicsStep() override;
  void onTriggerBegin(eg::Collider& other) override;

  eg::Routine explode();
  eg::Routine waitThenDisableBlastRadius();
};
