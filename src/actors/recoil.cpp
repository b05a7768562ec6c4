/*
 * Shifts two nodes back and eases them home, writing each frame from the given rest positions
 * rather than from where the nodes are.
 */
#include "actors/recoil.h"

#include "engine/core/assert.h"
#include "engine/core/node.h"

eg::Routine recoil(eg::Node* body, eg::Vec3 bodyRest, eg::Node* barrel, eg::Vec3 barrelRest) {
  EG_ASSERT(body && barrel);
  for (float k = 0.6f; k > 0.02f; k *= 0.7f) {
    body->setLocalPosition(bodyRest + eg::Vec3{0, 0, -0.5f * k});
    barrel->setLocalPosition(barrelRest + eg::Vec3{0, 0, -k});
    co_await eg::WaitFrame{};
  }
  body->setLocalPosition(bodyRest);
  barrel->setLocalPosition(barrelRest);
}
