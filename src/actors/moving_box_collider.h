// A box that starts pushing along its own forward axis when the player's gun
// comes within range, pushes for a set number of physics steps and is gone.
// Snippets use it to sweep blocks into the gun's lane.
#pragma once
#include "engine/core/component.h"

namespace eg {
class RigidBody;
}

class MovingBoxCollider : public eg::Component {
public:
  // The box wakes when the play scene controller's gun comes this near.
  static constexpr float kWakeDistance = 120;

  float speed = 5;
  int framesToPushBeforeStopping = 90;
  bool moving = false;
  int movingFrameCount = 0;
  eg::RigidBody* body = nullptr;

  void onPhysicsStep() override;
};
