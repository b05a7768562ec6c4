// The boss: a large armoured walker waiting at the end of a level. The
// trigger carried with the player's gun wakes it; then, every frame, it
// backs away along world +z (faster the closer the gun comes) while swaying
// about x = 0 and swinging its heading, and fires enemy bullets in the
// pattern of its behaviour type (1 to 9; four of them end an overlong fight
// with a lethal barrage).
//
// Its armour: two side guns of 20 hit points and a core of 40. A player
// bullet damages the gun on the side of the boss where it struck; only with
// both guns gone does the core take damage, and at its last point the boss
// dies in a two-second sequence of explosions and coins that wins the level.
//
// Split over files: boss.cpp (set-up, waking, the frame step, moving and
// turning), boss_fire.cpp (fire ticks, the behaviours' rules, bursts,
// volleys, the barrage), boss_damage.cpp (hits, the guns' and the boss's
// death sequences). All timing is in real seconds unless marked scaled.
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
class BossGun;

class Boss : public eg::Component {
public:
  // Layers whose meaning the boss's rules fix.
  static constexpr int kWakeLayer = 10;
  static constexpr int kPlayerBulletLayer = 14;
  // The advance is K / distanceToPlayer: nearer than this counts as this
  // near (about where the gun meets the hull), so the speed stays finite.
  static constexpr float kMinDistanceToPlayer = 5;
  // A plain shot's speed; bursts and volleys give their own.
  static constexpr float kSingleShotSpeed = 6;
  static constexpr float kBarrageShotSpeed = 50;

  // Movement constants of one behaviour: sway x = A sin(w t); advance
  // K / distance + B sin(t) along +z; heading 180 + Y sin(v t), eased at F.
  struct Motion {
    float A, w, K, B, Y, v, F;
  };
  // Fire tick threshold T, time limit (0: none) and the timer's reset value.
  struct Cadence {
    float T, limit, reset;
  };

  // ---- parts (set in the template)
  eg::RigidBody* body = nullptr;
  eg::Node* shotSpawnLeft = nullptr;  // muzzles: each fires along its +Z
  eg::Node* shotSpawnRight = nullptr;
  eg::Node* shotSpawnCenter = nullptr;
  eg::ParticleEffect* shotSpawn1effect = nullptr;  // muzzle flashes
  eg::ParticleEffect* shotSpawn2effect = nullptr;
  eg::ParticleEffect* shotSpawn3effect = nullptr;
  // A fireball of the walker's own size: it bursts with each of the death
  // sequence's explosions and once more as the boss breaks apart (may be absent).
  eg::ParticleEffect* explosionEffect = nullptr;
  eg::MeshRenderer* coreMesh = nullptr;
  eg::MeshRenderer* bodyMesh = nullptr;
  std::vector<eg::MeshRenderer*> feetMeshes;
  eg::Collider* coreCollider1 = nullptr;
  eg::Collider* coreCollider2 = nullptr;
  std::vector<eg::Node*> coreDebris;
  std::vector<eg::Node*> bodyDebris;
  eg::Node* leftGun = nullptr;
  eg::Node* rightGun = nullptr;
  BossGun* leftGunScript = nullptr;
  BossGun* rightGunScript = nullptr;

  // ---- set by the creator (the level record) or the template
  eg::Color bodyColor{0.35f, 0.38f, 0.45f, 1};
  eg::Color coreColor{0.6f, 0.6f, 0.6f, 1};
  int32_t behaviorType = 2;
  int32_t gunHp = 20;
  int32_t corehp = 40;
  // Where the death's explosions, coins and debris centre, from the origin
  // (the template's origin is on the floor under the walker).
  eg::Vec3 bodyCentre{0};

  // ---- state
  bool activated = false;
  float timeSinceActivation = 0;        // t: real seconds since waking
  float timeSinceLastBehaviorTick = 0;  // the fire timer, real seconds
  float distanceToPlayer = 10;
  float behaviorTickCount = 0;  // fire ticks so far (counts 1, 2, 3 ...)
  int32_t leftGunHp = 20;
  int32_t rightGunHp = 20;
  int32_t currentCoreHp = 40;
  std::vector<eg::RigidBody*> coreDebrisRigidBodies;
  std::vector<eg::RigidBody*> bodyDebrisRigidBodies;

  // True from the moment the death sequence starts: the fight is won.
  bool dying() const { return dying_; }
  // Where its movement will have taken it `seconds` (real) from now, for
  // whatever must lead it (the bot's aim).
  eg::Vec3 positionIn(float seconds) const;
  // The movement constants in force (by behaviour type and guns left).
  const Motion& motion() const;

  void onStart() override;
  void onFrame() override;
  void onTriggerBegin(eg::Collider& other) override;
  void onContactBegin(const eg::Contact& contact) override;

  // ---- the behaviours: move, fire tick and turn, each in its own order
  void executeBehavior1();
  void executeBehavior2();
  void executeBehavior3();
  void executeBehavior4();
  void executeBehavior5();
  void executeBehavior6();
  void executeBehavior7();
  void executeBehavior8();
  void executeBehavior9();

  // ---- fire routines: each runs to its end on its own (or until the boss goes)
  eg::Routine fireMultipleShots(eg::Node* shotspawn, eg::ParticleEffect* shotSpawnEffect, int32_t numberOfShots,
                                float timeBetweenShots, float shotSpeed);
  eg::Routine fireAllGuns(int32_t numberOfShots, float timeBetweenShots, float shotSpeed);
  eg::Routine killPlayer();

  // ---- damage routines
  eg::Routine waitThenRestoreCoreColor();
  eg::Routine gunDeathSequence(eg::Node* gunObject);
  eg::Routine fullDeathSequence();

private:
  // ---- boss.cpp
  bool aGunLeft() const { return leftGunHp > 0 || rightGunHp > 0; }
  void runBehavior(int type, void (Boss::*rules)(int));
  void move(const Motion& m);
  void turn(const Motion& m);
  void easeToRest();
  // ---- boss_fire.cpp
  void fireTick(const Cadence& cadence, void (Boss::*rules)(int));
  void rules1(int m);
  void rules2(int m);
  void rules3(int m);
  void rules4(int m);
  void rules5(int m);
  void rules6(int m);
  void rules7(int m);
  void rules8(int m);
  void rules9(int m);
  // Behaviours 2 and 8 differ only in which flash the side bursts play.
  void sideOrCentreBursts(int m, eg::ParticleEffect* leftFlash, eg::ParticleEffect* rightFlash);
  bool L() const { return leftGunHp >= 1; }
  bool R() const { return rightGunHp >= 1; }
  void single(eg::Node* muzzle, eg::ParticleEffect* flash);
  void burst(eg::Node* muzzle, eg::ParticleEffect* flash, int32_t n, float gap, float speed);
  void volley(int32_t n, float gap, float speed);
  void fireFrom(eg::Node* muzzle, eg::ParticleEffect* flash, float speed);
  // ---- boss_damage.cpp
  void takeHit(eg::Node& bullet, eg::Vec3 p);
  void hitGun(eg::Vec3 p, bool rightSide);
  void hitCore(eg::Vec3 p);
  void startDeathSequence();
  void breakApart();
  void blast(eg::Vec3 at);
  eg::Vec3 centre() const;  // bodyCentre in the world

  bool dying_ = false;
};
