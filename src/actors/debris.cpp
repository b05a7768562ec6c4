/*
 * Looks up the rigid bodies of debris pieces, throws the pieces outwards and shrinks them away.
 * The list from debrisBodies keeps the order of the pieces, and throwDebris relies on that: index
 * i must mean the same piece in both lists. Shrinking runs as a separate routine for each piece.
 */
#include "actors/debris.h"

#include "engine/core/assert.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/physics/rigid_body.h"

namespace {
uint64_t throws = 0;
}  // namespace

uint64_t debrisThrowCount() { return throws; }

std::vector<eg::RigidBody*> debrisBodies(const std::vector<eg::Node*>& pieces) {
  std::vector<eg::RigidBody*> bodies;
  bodies.reserve(pieces.size());
  for (eg::Node* piece : pieces) {
    EG_ASSERT(piece && piece->get<eg::RigidBody>());
    bodies.push_back(piece->get<eg::RigidBody>());
  }
  return bodies;
}

void throwDebris(eg::Vec3 centre, const std::vector<eg::Node*>& pieces, const std::vector<eg::RigidBody*>& bodies,
                 float minForce, float maxForce) {
  ++throws;
  EG_ASSERT(pieces.size() == bodies.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    eg::RigidBody* body = bodies[i];
    const eg::Vec3 away = pieces[i]->position() - centre;
    const float length = glm::length(away);
    // A piece right at the centre has no direction to normalise, so it gets only the upward 3; one
    // level with the centre along x gets (1, 3, 0).
    const eg::Vec3 d = (length > 1e-6f ? away / length : eg::Vec3{0}) + eg::Vec3{0, 3, 0};
    body->addForce(d * eg::Random::range(minForce, maxForce));
    // Drawn in the order x, y, z.
    const float x = eg::Random::range(-100.1f, 100.1f);
    const float y = eg::Random::range(-100.1f, 100.1f);
    const float z = eg::Random::range(-100.1f, 100.1f);
    body->setAngularVelocity({x, y, z});
  }
}

eg::Routine shrinkAndDisableObject(eg::Node* piece) {
  const eg::Vec3 normalScale = piece->localScale();
  float k = 1;
  co_await eg::WaitFrame{};
  for (;;) {
    piece->setLocalScale(normalScale * k);
    k -= 0.05f;
    if (k <= 0.1f) break;
    co_await eg::WaitFrame{};
  }
  piece->setActive(false);
  // Restored only after the piece is switched off, so it doesn't flash back to full size.
  piece->setLocalScale(normalScale);
}
