// The loot box: a crate on the track that pays coins when shot. Each bullet
// makes it hop, flash and puff smoke and sends one coin to the player; a few
// hits more than it has coins and it bursts into debris with a shower of
// coins. Until then it is held gently at its place, so the hits make it
// bounce up and down without drifting off. The coins themselves (their
// count and flight) are the play scene controller's.
#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eg {
class Collider;
class MeshRenderer;
class ParticleEffect;
class RigidBody;
}  // namespace eg

class LootBox : public eg::Component {
public:
  // Only player bullets do anything to the box.
  static constexpr int kPlayerBulletLayer = 14;

  // ---- parts (set in the template)
  eg::MeshRenderer* cubeMesh = nullptr;
  eg::MeshRenderer* band1Mesh = nullptr;
  eg::MeshRenderer* band2Mesh = nullptr;
  eg::MeshRenderer* topDiskMesh = nullptr;
  eg::RigidBody* body = nullptr;
  eg::Collider* boxCollider = nullptr;
  eg::ParticleEffect* smokeEffect = nullptr;
  eg::ParticleEffect* explosion = nullptr;
  // An inactive child holding the pieces; the pieces carry the body mesh's
  // vertex count so the body's colours fit them.
  eg::Node* debrisHolder = nullptr;
  std::vector<eg::Node*> cubeDebris;

  // ---- colours (set in the template)
  eg::Color cubeColor = eg::Color::white();
  eg::Color bandColor = eg::Color::white();
  eg::Color topDiskColor = eg::Color::white();
  eg::Color cubeHitColor = eg::Color::white();
  eg::Color bandHitColor = eg::Color::white();
  eg::Color topDiskHitColor = eg::Color::white();

  // ---- payout (set by the level record: intParam1, intParam2)
  // With hitCoins = N the first N + 1 hits pay a coin each and hit N + 2 explodes.
  int32_t hitCoins = 8;
  int32_t explosionCoinCount = 7;

  // ---- state
  std::vector<eg::Color> cubeColorArray, bandColorArray, topDiskColorArray;
  std::vector<eg::RigidBody*> cubeDebrisRigidBodies;
  float anchorX = 0, anchorZ = 0;
  bool holdingPosition = false;
  eg::Quat startingRotation{1, 0, 0, 0};
  // True for 0.05 s of real time after a coin hit: a second bullet then only makes it hop.
  bool beingHit = false;
  int32_t hitCount = 0;

  void setScale(float x, float y, float z);
  bool exploded() const { return exploded_; }

  void onStart() override;
  void onFrame() override;
  void onContactBegin(const eg::Contact& contact) override;

  eg::Routine waitThenSetAnchorPoint();
  eg::Routine waitThenTurnOffBeingHit();
  eg::Routine goBackToNormalColors();
  eg::Routine explode();
  eg::Routine shrinkDebris(float delayTime);

private:
  void hitByBullet(eg::Node& bullet);
  void payHitCoin();
  // Fills the three arrays with the given colours and shows them.
  void showColors(eg::Color cube, eg::Color band, eg::Color topDisk);
  bool exploded_ = false;
};
