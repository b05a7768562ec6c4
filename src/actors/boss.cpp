// The boss's set-up, waking, frame step and the movement of its behaviours.
#include "actors/boss.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "actors/debris.h"
#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "fx/mesh_colouring.h"
#include "play/controller.h"
#include "state/app_state.h"

namespace {

// Hit points must leave something to shoot at (and a divisor for the lights).
int32_t atLeastOne(int32_t hp, const char* what) {
  // Zero or less becomes 1 with a warning. The light and core colours divide by these totals, so
  // zero must not get through.
  if (hp > 0) return hp;
  eg::log::warn(std::string("Boss: ") + what + " of " + std::to_string(hp) + " is not positive; using 1");
  return 1;
}

// Sway A, w; advance K, B; turn Y, v, F.
constexpr Boss::Motion kMotion1{3, 1.5f, 175, 2, 15, 2.2f, 22};
constexpr Boss::Motion kMotion2{3, 1.5f, 175, 2, 20, 3.2f, 22};
constexpr Boss::Motion kMotion3{4, 3, 200, 2, 5, 5, 22};
constexpr Boss::Motion kMotion4{4, 3, 200, 2, 15, 5, 22};
constexpr Boss::Motion kMotion5Armed{2, 2, 250, 1, 10, 2.5f, 22};
// The Bare sets take over once both guns are gone; see motion().
constexpr Boss::Motion kMotion5Bare{3.5f, 1.5f, 300, 3, 14, 3.5f, 25};
constexpr Boss::Motion kMotion6{3, 1.5f, 250, 2, 15, 2.2f, 22};
constexpr Boss::Motion kMotion79Armed{2, 2, 250, 1, 12.5f, 2.5f, 22};
constexpr Boss::Motion kMotion79Bare{3.5f, 1.5f, 300, 3, 15, 3, 25};
constexpr Boss::Motion kMotion8{3, 1.5f, 225, 2, 20, 3.2f, 22};

// Fire tick threshold, time limit (0: none), timer reset.
constexpr Boss::Cadence kCadence1{2.75f, 0, 2};
constexpr Boss::Cadence kCadence2{3.1f, 0, 2};
constexpr Boss::Cadence kCadence3{2.75f, 0, 2.3f};
constexpr Boss::Cadence kCadence4{2.75f, 0, 2.3f};
constexpr Boss::Cadence kCadence5{2.75f, 60, 2};
constexpr Boss::Cadence kCadence6{0.75f, 60, 0};
constexpr Boss::Cadence kCadence7{3, 90, 2};
constexpr Boss::Cadence kCadence8{3.1f, 0, 2};
constexpr Boss::Cadence kCadence9{3, 75, 2};

constexpr float kRestHeading = 180;  // facing the player's gun, down the track

}  // namespace

// ---------------------------------------------------------------- set-up
void Boss::onStart() {
  EG_ASSERT(body && shotSpawnLeft && shotSpawnRight && shotSpawnCenter);
  EG_ASSERT(shotSpawn1effect && shotSpawn2effect && shotSpawn3effect && explosionEffect);
  EG_ASSERT(coreCollider1 && coreCollider2 && leftGun && rightGun && leftGunScript && rightGunScript);
  VertexColorUtil::ColorMeshSingleColor(coreMesh, coreColor);
  VertexColorUtil::ColorMeshSingleColor(bodyMesh, bodyColor);
  for (eg::MeshRenderer* foot : feetMeshes) VertexColorUtil::ColorMeshSingleColor(foot, eg::Color::white());
  // Collects the bodies of the debris pieces and colours the pieces now, so that breakApart only
  // has to detach, activate and throw them.
  auto gather = [](const std::vector<eg::Node*>& pieces, std::vector<eg::RigidBody*>& bodies, eg::Color c) {
    bodies = debrisBodies(pieces);
    for (eg::Node* piece : pieces) {
      VertexColorUtil::ColorMeshSingleColor(piece->getInChildren<eg::MeshRenderer>(true), c);
    }
  };
  gather(coreDebris, coreDebrisRigidBodies, {0.6f, 0.6f, 0.6f, 1});
  gather(bodyDebris, bodyDebrisRigidBodies, bodyColor);
  gunHp = atLeastOne(gunHp, "gun hit points");
  corehp = atLeastOne(corehp, "core hit points");
  // Copied after the clamping above, so the running counters start from the corrected totals and
  // replace their defaults of 20 and 40.
  leftGunHp = rightGunHp = gunHp;
  currentCoreHp = corehp;
}

// ---------------------------------------------------------------- waking
void Boss::onTriggerBegin(eg::Collider& other) {
  // activated is never cleared here, so the boss wakes once and the fight text shows once, however
  // often the trigger is entered.
  if (other.layer() != kWakeLayer || activated) return;
  activated = true;
  if (auto* c = ShooterPlaySceneController::staticRef) c->showBossFightText();
}

// ---------------------------------------------------------------- the frame
void Boss::onFrame() {
  // While controls are off neither timer advances, so sway, heading and fire timing carry on from
  // the same point afterwards.
  if (!AppState::controlsEnabled) return;
  if (!activated || currentCoreHp <= 0) {
    easeToRest();
    return;
  }
  // The timers and the distance are brought up to date before the behaviour runs, because move,
  // turn and the fire tick all work from them.
  const float dt = eg::Time::unscaledDeltaTime();
  timeSinceActivation += dt;
  timeSinceLastBehaviorTick += dt;
  const auto* c = ShooterPlaySceneController::staticRef;
  // Without a controller or gun the last distance stays in force, 10 at the start.
  if (c && c->gun)
    distanceToPlayer = std::max(glm::length(c->gun->position() - node().position()), kMinDistanceToPlayer);
  switch (behaviorType) {
    case 2: executeBehavior2(); break;
    case 3: executeBehavior3(); break;
    case 4: executeBehavior4(); break;
    case 5: executeBehavior5(); break;
    case 6: executeBehavior6(); break;
    case 7: executeBehavior7(); break;
    case 8: executeBehavior8(); break;
    case 9: executeBehavior9(); break;
    // Type 1 and any value outside 2 to 9 run behaviour 1, matching the default in motion().
    default: executeBehavior1(); break;
  }
}

// Dormant or dead: standing still, turned back to face down the track.
void Boss::easeToRest() {
  body->setVelocity(eg::Vec3{0});
  // Capped at 1 so that a long frame lands on the heading instead of turning past it. At 60 frames
  // a second the step is about 0.083 of what remains.
  const float k = std::min(5 * eg::Time::unscaledDeltaTime(), 1.0f);
  node().setRotation(glm::slerp(node().rotation(), eg::fromEuler(0, kRestHeading, 0), k));
}

// ---------------------------------------------------------------- behaviours
void Boss::executeBehavior1() { runBehavior(1, &Boss::rules1); }
void Boss::executeBehavior2() { runBehavior(2, &Boss::rules2); }
void Boss::executeBehavior3() { runBehavior(3, &Boss::rules3); }
void Boss::executeBehavior4() { runBehavior(4, &Boss::rules4); }
void Boss::executeBehavior5() { runBehavior(5, &Boss::rules5); }
void Boss::executeBehavior6() { runBehavior(6, &Boss::rules6); }
void Boss::executeBehavior7() { runBehavior(7, &Boss::rules7); }
void Boss::executeBehavior8() { runBehavior(8, &Boss::rules8); }
void Boss::executeBehavior9() { runBehavior(9, &Boss::rules9); }

// Looked up afresh on each call, so types 5, 7 and 9 change to their bare set as soon as the
// second gun falls, with no state to switch. positionIn reads the same set, which keeps its
// forecast in step with move.
const Boss::Motion& Boss::motion() const {
  switch (behaviorType) {
    case 2: return kMotion2;
    case 3: return kMotion3;
    case 4: return kMotion4;
    case 5: return aGunLeft() ? kMotion5Armed : kMotion5Bare;
    case 6: return kMotion6;
    case 7:
    case 9: return aGunLeft() ? kMotion79Armed : kMotion79Bare;
    case 8: return kMotion8;
    default: return kMotion1;
  }
}

namespace {
const Boss::Cadence& cadenceOf(int type) {
  static constexpr Boss::Cadence all[] = {kCadence1, kCadence2, kCadence3, kCadence4, kCadence5,
                                          kCadence6, kCadence7, kCadence8, kCadence9};
  // Types count from 1 and the table from 0. There is no range check: type must be 1 to 9, which
  // the fixed numbers passed by the executeBehavior methods ensure.
  return all[type - 1];
}
}  // namespace

// Behaviours with a time limit take their fire tick before moving.
void Boss::runBehavior(int type, void (Boss::*rules)(int)) {
  // Type 6 also has a time limit, 60, but moves first like the untimed ones. The order decides
  // whether shots leave from the muzzles' place before or after this frame's move.
  const bool fireFirst = type == 5 || type == 7 || type == 9;
  if (fireFirst) fireTick(cadenceOf(type), rules);
  move(motion());
  if (!fireFirst) fireTick(cadenceOf(type), rules);
  turn(motion());
}

// Sideways the forecast repeats move's sine at the later time. Along z it extends the current
// velocity in a straight line, so it drifts from the true path as seconds grows, since the advance
// changes with distance and time. Height is taken as it is now. A dormant or dead boss is forecast
// to stay put.
eg::Vec3 Boss::positionIn(float seconds) const {
  const eg::Vec3 p = node().position();
  if (!activated || currentCoreHp <= 0) return p;
  const Motion& m = motion();
  const float vz = body->velocity().z;
  return {m.A * std::sin(m.w * (timeSinceActivation + seconds)), p.y, p.z + vz * seconds};
}

// Sways about the world line x = 0 and is driven along world +z, faster
// the closer the gun comes; it keeps falling if it falls.
void Boss::move(const Motion& m) {
  const float t = timeSinceActivation;
  const eg::Vec3 p = node().position();
  // x is set outright from the clock, so a sideways knock is undone on the next frame. The
  // velocity below therefore has no x part, which would add to the sway.
  node().setPosition({m.A * std::sin(m.w * t), p.y, p.z});
  const float vy = body->velocity().y;
  // With K 175, B 2 and the gun 10 away, the speed swings between 15.5 and 19.5. The distance is
  // held at 5 or more, so K adds at most 35.
  body->setVelocity({0, vy, m.K / distanceToPlayer + m.B * std::sin(t)});
}

void Boss::turn(const Motion& m) {
  const float t = timeSinceActivation;
  // A Y of 20 swings the heading between 160 and 200 degrees, while v sets the pace in radians per
  // second.
  const eg::Quat heading = eg::fromEuler(0, kRestHeading + m.Y * std::sin(m.v * t), 0);
  // With F at 22 a 60th of a second covers about 0.37 of the remaining turn, and a frame longer
  // than 1/22 s reaches the heading at once.
  const float k = std::min(m.F * eg::Time::unscaledDeltaTime(), 1.0f);
  node().setRotation(glm::slerp(node().rotation(), heading, k));
}
