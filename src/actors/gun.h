// The player's gun: a small armoured vehicle that drives itself along the
// track. It wears the model of the selected gun, jolts back at each shot,
// swings round the track's turn bridges, coasts to a stop at the finish, and
// bursts into debris when it runs into a block or anything else deadly.
// The player only aims and fires (the play scene controller does both).
//
// Its collider is a trigger volume: what enters it is judged by layer.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/world.h"

namespace eg {
class Collider;
class MeshRenderer;
class ParticleEffect;
class RigidBody;
}  // namespace eg
class GenericGun;

class Gun : public eg::Component {
public:
  // Layers whose meaning the gun's rules fix.
  static constexpr int kBlockLayer = 0;
  static constexpr int kFinishLayer = 12;
  static constexpr int kDeadlyLayer = 16;
  static constexpr int kTurnTriggerLayer = 18;
  static constexpr float kTurnDegrees = 55;

  // ---- effects (scene content)
  eg::ParticleEffect* shotSmokeEffect = nullptr;
  eg::ParticleEffect* explosionEffect = nullptr;
  eg::ParticleEffect* confetti = nullptr;
  eg::ParticleEffect* speedTrail = nullptr;

  // ---- the model: templates indexed by GunTypes value - 1, and where its parts go
  std::vector<eg::Template> gunModels;
  eg::Node* cubeHolder = nullptr;
  eg::Node* cylinderHolder = nullptr;
  eg::Vec3 cubeNormalPosition{0};
  eg::Vec3 cylinderNormalPosition{0};
  GenericGun* currentGun = nullptr;
  eg::Node* currentModelRoot = nullptr;  // the instantiated template's root

  // ---- driving
  static inline float normalForwardSpeed = 0.1f;  // world units per physics step at time scale 2
  float forwardSpeed = normalForwardSpeed;
  eg::Vec3 forwardDirection{0, 0, 1};

  // ---- debris (an inactive child holding the pieces)
  eg::Node* debrisHolder = nullptr;
  std::vector<eg::Node*> cubeDebris;
  std::vector<eg::Node*> barrelDebris;
  std::vector<eg::RigidBody*> cubeDebrisRigidBodies;
  std::vector<eg::RigidBody*> barrelDebrisRigidBodies;

  // ---- state
  bool died = false;
  // The id of the node whose collider the gun died of (0: none yet); what
  // killed it may have moved well away by the time anyone asks.
  uint64_t killedBy = 0;
  bool reachedTheFinish = false;
  bool performingTurn = false;
  // The vehicle's transform, for whatever flies towards the player (coins).
  static inline eg::Node* playerGunTransformStaticRef = nullptr;

  // Replaces the visible model by the selected gun's.
  void LoadGun();
  // Recoil and muzzle smoke for one shot.
  void kickBack();

  void onStart() override;
  void onDestroy() override;
  void onPhysicsStep() override;
  void onTriggerBegin(eg::Collider& other) override;

  eg::Routine kickBackRoutine();
  eg::Routine performTurn(eg::Node* turnCenter, float degrees);
  eg::Routine waitThenRestartSceneAfterDying();

private:
  void gatherAndColorDebris();
  void reachFinish();
  void die();
  void startTurn(eg::Collider& trigger);
};
