#include "actors/recoil.h"

#include "engine/core/node.h"

eg::Routine recoil(eg::Node* body, eg::Vec3 bodyRest, eg::Node* barrel, eg::Vec3 barrelRest) {
  for (float k = 0.6f; k > 0.02f; k *= 0.7f) {
    if (body) body->setLocalPosition(bodyRest + eg::Vec3{0, 0, -0.5f * k});
    if (barrel) barrel->setLocalPosition(barrelRest + eg::Vec3{0, 0, -k});
    co_await eg::WaitFrame{};
  }
  if (body) body->setLocalPosition(bodyRest);
  if (barrel) barrel->setLocalPosition(barrelRest);
}
