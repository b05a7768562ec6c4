// Block set-up, the settling hold and the blast push.
#include "actors/block.h"

#include <cmath>

#include "engine/core/assert.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "fx/mesh_colouring.h"
#include "state/app_state.h"

void Block::onStart() {
  EG_ASSERT(body && mesh);
  body->setMass(baseMass * node().localScale().x);
  body->setVelocity(eg::Vec3{0});
  body->setAngularVelocity(eg::Vec3{0});
  // A slightly speckled surface reads as a solid object, not a flat cut-out.
  Tolvane::Util::Utilities::SetMeshColorJittered(*mesh, baseColor);
}

eg::Routine Block::maintainInitialValues(float scale, eg::Quat rot) {
  co_await eg::WaitSeconds{0.02f};
  node().setLocalScale(scale);
  body->setMass(baseMass * node().localScale().x);
  body->setVelocity(eg::Vec3{0});
  const eg::Vec3 hold = node().position();
  const float angularDrag = body->angularDrag();
  body->setAngularDrag(99999);
  co_await eg::WaitSeconds{0.1f};

  for (int i = 0; i < 20; ++i) {
    holdInPlace(hold, rot);
    if (i < 19) co_await eg::WaitSeconds{0.1f};
  }
  body->setAngularDrag(angularDrag);
  co_await eg::WaitSeconds{1.5f};
  co_await eg::WaitSeconds{0.25f};

  for (int i = 0; i < 4; ++i) {
    body->setVelocity(eg::Vec3{0});
    body->sleep();
    if (i < 3) co_await eg::WaitSeconds{0.25f};
  }
}

namespace {
// Within a millimetre and a milliradian of the hold pose, a correction
// would change nothing a player could see.
constexpr float kHoldSlack = 0.001f;

bool nearPose(const eg::Node& n, eg::Vec3 at, eg::Quat rot) {
  const eg::Quat q = n.rotation();
  const float sign = glm::dot(q, rot) < 0 ? -1.0f : 1.0f;  // q and -q are one turn
  // For small turns |q - rot| is half the angle between them.
  return glm::length(n.position() - at) <= kHoldSlack && glm::length(q - sign * rot) <= kHoldSlack / 2;
}
}  // namespace

void Block::holdInPlace(eg::Vec3 hold, eg::Quat rot) {
  const eg::Vec3 at{hold.x, node().position().y, hold.z};
  const bool inPlace = nearPose(node(), at, rot);
  // A write would wake it, and the whole stack it rests in.
  if (inPlace && body->isSleeping()) return;
  body->setRotation(rot);
  body->setAngularVelocity(eg::Vec3{0});
  body->setPosition(at);
  // Come to rest where it belongs: no need to wait out the time to sleep.
  if (inPlace) body->sleepIfStill();
}

void Block::onTriggerBegin(eg::Collider& other) {
  if (other.layer() != kBlastLayer) return;
  body->addVelocity({0, 1, 0});
  const eg::Vec3 away = node().position() - other.node().position();
  const float d = std::max(glm::length(away), kMinBlastDistance);
  // Straight up when the blast sits at the block's own centre.
  const eg::Vec3 direction = glm::length(away) > 1e-4f ? away / glm::length(away) : eg::kUp;
  body->addForce(direction * (AppState::currentBombBlastPower / d));
}
