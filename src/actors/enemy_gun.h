// The enemy gun: a stationary turret on the track that fires along its
// muzzle while the player's gun is within range, jolting back at each shot.
// It never turns to aim: its level record's rotation points it. Three
// bullet hits turn its black stripes red one by one; the fourth blows it
// apart into debris that flies off and then shrinks away piece by piece.
// The shots themselves come from the play scene controller's enemy pool.
#pragma once
#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eg {
class Collider;
class MeshRenderer;
class ParticleEffect;
class RigidBody;
}  // namespace eg

class EnemyGun : public eg::Component {
public:
  static constexpr int kPlayerBulletLayer = 14;
  // The player's gun must be nearer than this for a firing moment to shoot.
  static constexpr float kRange = 150;
  static constexpr int kHitsToDestroy = 4;
  static constexpr int32_t kDefaultFramesBetweenShots = 100;
  static constexpr float kDefaultBulletSpeed = 20;

  // ---- parts (set in the template)
  eg::ParticleEffect* explosionEffect = nullptr;
  eg::Node* cube = nullptr;      // the body; recoils with its stripes
  eg::Node* cylinder = nullptr;  // the barrel; recoils twice as far
  eg::MeshRenderer* cubeMesh = nullptr;
  eg::MeshRenderer* cylinderMesh = nullptr;
  // Stripes 1, 2 and 3, black until hit.
  std::array<eg::MeshRenderer*, 3> stripeMeshes{};
  eg::Node* shotSpawn = nullptr;     // the muzzle; shots leave along its forward direction
  eg::Node* debrisHolder = nullptr;  // inactive until the gun blows apart
  std::vector<eg::Node*> cubeDebris;
  std::vector<eg::Node*> barrelDebris;
  eg::Collider* boxCollider = nullptr;
  eg::Color cubeColor{0.72f, 0.12f, 0.12f, 1};
  eg::Color cylinderColor{0.32f, 0.32f, 0.35f, 1};

  // ---- firing (set by the level record)
  // A shot comes at every (framesBetweenShots + 1)-th physics step.
  int32_t framesBetweenShots = kDefaultFramesBetweenShots;
  float bulletSpeed = kDefaultBulletSpeed;

  // ---- state
  eg::Vec3 cubeNormalPosition{0};
  eg::Vec3 cylinderNormalPosition{0};
  std::vector<eg::Color> cubeColorsBlack, cubeColorsRed;
  std::vector<eg::RigidBody*> cubeDebrisRigidBodies, barrelDebrisRigidBodies;
  int32_t frameCountBeforeNextShot = 0;
  int32_t hitsTaken = 0;
  bool died = false;

  // The creator's record values: the bullet speed always, the interval when
  // it is 1 or more. A speed of 0 or less (a shot that would hang at the
  // muzzle or fly backwards) or an interval below 1 keeps the default, with
  // one log line for the record.
  void setFromRecord(float floatParam1, int32_t intParam1);

  // Starts one recoil (the gun does so itself at each shot).
  void kickBack();

  void onStart() override;
  void onPhysicsStep() override;
  void onContactBegin(const eg::Contact& contact) override;

  eg::Routine kickBackRoutine();
  eg::Routine hideDebris();

private:
  void fire();
  void turnStripeRed(int stripe);
  void destroyGun();
};
