// The moving box's wait, push and end.
#include "actors/moving_box_collider.h"

#include "engine/core/assert.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "play/controller.h"

void MovingBoxCollider::onPhysicsStep() {
  if (!moving) {
    const auto* controller = ShooterPlaySceneController::staticRef;
    const eg::Node* gun = controller ? controller->gun : nullptr;
    // Waking is one way: nothing here clears moving if the gun draws away again.
    if (gun && glm::distance(gun->position(), node().position()) < kWakeDistance) moving = true;
    return;
  }
  ++movingFrameCount;
  EG_ASSERT(body);
  body->setVelocity(node().forward() * speed);
  // With the default 90, steps 1 to 90 push and step 91 sets the velocity once more, then switches
  // the box off.
  if (movingFrameCount > framesToPushBeforeStopping) node().setActive(false);
}
