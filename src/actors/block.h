// Blocks: the physics-driven shapes stacked on the track that the player
// shoots off its edge. While the level settles a routine holds each block in
// its placed pose; a bomb or missile blast throws blocks outwards.
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eg {
class MeshRenderer;
class RigidBody;
}  // namespace eg

class Block : public eg::Component {
public:
  // Set in the template.
  eg::MeshRenderer* mesh = nullptr;  // the block's mesh holder
  eg::RigidBody* body = nullptr;
  // Set by the level assembly before set-up.
  eg::Color baseColor = eg::Color::white();
  // Mass per unit of scale.
  float baseMass = 1;

  // Blast volumes lie on this layer.
  static constexpr int kBlastLayer = 15;
  // Nearer than this a blast pushes as if from this distance: the push
  // falls off as 1 / distance and must stay finite.
  static constexpr float kMinBlastDistance = 0.5f;

  // Holds the block at its placed scale and rotation (it may settle
  // downwards, not slide or tip), then puts it to sleep: 4.52 s of game
  // time in all. Run by the level manager, not by the block.
  eg::Routine maintainInitialValues(float scale, eg::Quat rot);

  // Mass from scale, at rest, speckled around baseColor.
  void onStart() override;
  // A blast volume reaching the block throws it away from the blast.
  void onTriggerBegin(eg::Collider& other) override;

private:
  // One of the hold's corrections: back to the hold's x, z and rotation,
  // free to settle in y. A block asleep there is left alone; one come to
  // rest there sleeps at once.
  void holdInPlace(eg::Vec3 hold, eg::Quat rot);
};
