// Catching blocks that fell off the track.
#include "actors/falling_block_trigger.h"

#include "actors/block.h"
#include "engine/physics/collider.h"

void FallingBlockTrigger::onTriggerBegin(eg::Collider& other) {
  eg::Node& arrived = other.node();
  // A collider on a child node belongs to its parent's block; only the
  // direct parent counts.
  eg::Node& candidate = arrived.parent() ? *arrived.parent() : arrived;
  // Several colliders of one block may arrive in the same step: the first
  // switches the block off, the rest find it inactive.
  if (!candidate.activeInHierarchy() || !candidate.get<Block>()) return;
  ++catchCount;
  candidate.setActive(false);
}
