// The autoplay bot: the phases of a level (title screen, play, death,
// level complete), its attempts and their results, aiming and the finger.
#include "play/autoplay_bot.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "actors/block.h"
#include "actors/boss.h"
#include "actors/enemy_gun.h"
#include "actors/falling_block_trigger.h"
#include "actors/gun.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "level/shooter_level_manager.h"
#include "play/autoplay_bot_aim.h"
#include "play/controller.h"
#include "state/app_state.h"

namespace {

// The widest swing a finger on this screen gives, at the player's sensitivity.
float widestSwing() {
  return autoplay::maxSwing(eg::Screen::width() / 2.0f, ShooterPlaySceneController::swingDpi(), eg::Screen::width());
}

using GameState = AppState::GameState;
using Kind = AutoplaySighting::Kind;

constexpr int kTargetLayer = 13;
constexpr int kBossLayer = 11;
constexpr int kTurnLayer = 18;
// Gun speed along the road, units per real second (0.1 a step, 120 steps).
constexpr float kRoadSpeed = 12;
// Taps: the finger is down this many frames, then up as many. One (30 taps
// a second) is faster than a person taps, but each release adds to the shot
// timer, and slower taps lose the boss fights of levels 45 and 55; at four,
// taps fire no faster than a held finger.
constexpr int kTapFrames = 1;
// Tapping so, the bot fires about every sixth frame; a held finger every 15th.
constexpr float kTapShotSeconds = 0.1f;
// Time allowed for one attempt beyond driving the road once and a half.
constexpr float kAllowanceSlackSeconds = 60;
// A button is pressed once it has held its size this many frames (pop-ins done).
constexpr int kButtonSettleFrames = 5;
// After a press, wait this long before pressing again if nothing happened.
constexpr int kPressRetryFrames = 90;

Kind targetKind(const eg::Node& n) {
  if (n.layer() == kBossLayer) return Kind::boss;
  const std::string& name = n.name();
  if (name == "EnemyGun") return Kind::enemyGun;
  if (name == "SideCannonsPowerup") return Kind::sideCannons;
  if (name == "Bomb") return Kind::bomb;
  if (name == "LootBox") return Kind::lootBox;
  return Kind::other;
}

// The root of a target: its own layer is the target's, its parent's is not.
bool isTargetRoot(const eg::Node& n) {
  if (n.layer() != kTargetLayer && n.layer() != kBossLayer) return false;
  return !n.parent() || n.parent()->layer() != n.layer();
}

// What to shoot first when the lane is clear; lower goes first.
int priority(Kind k) {
  switch (k) {
    case Kind::boss: return 0;
    case Kind::enemyGun: return 1;
    case Kind::sideCannons: return 2;
    case Kind::bomb: return 3;
    case Kind::lootBox: return 4;
    default: return 5;
  }
}

eg::Camera* cameraDrawing(const eg::World& world, int layer) {
  static std::vector<eg::Camera*> cameras;  // reused: a press allocates nothing
  eg::Camera::inDrawingOrder(world, cameras);
  for (eg::Camera* cam : cameras)
    if (cam->drawsLayer(layer)) return cam;
  return nullptr;
}

// How the controller's shots fly: muzzle height, ball size, speed, gravity.
autoplay::ShotModel shotModelOf(const ShooterPlaySceneController& c) {
  autoplay::ShotModel m;
  if (c.bulletSpawnPoint && c.gun) m.muzzleHeight = c.bulletSpawnPoint->position().y - c.gun->position().y;
  m.speed = c.bulletStartingSpeed;
  if (const eg::Node* bullet = c.bullets[0])
    if (const auto* ball = bullet->get<eg::SphereCollider>()) m.radius = ball->radius();
  if (const eg::RigidBody* body = c.bulletRigidBodies[0]; body && body->useGravity())
    m.gravity = -eg::PhysicsSystem::kGravity;
  return m;
}

// A block's solid boxes: its box colliders, and its mesh's box standing in
// for any collider of another shape (or for none at all).
std::vector<AutoplaySighting::Part> solidParts(const eg::Node& root, const Block& block) {
  std::vector<AutoplaySighting::Part> parts;
  std::vector<eg::Collider*> colliders;
  root.getAllInChildren(colliders, true);
  bool otherShape = colliders.empty();
  for (const eg::Collider* c : colliders) {
    if (const auto* box = dynamic_cast<const eg::BoxCollider*>(c))
      parts.push_back({&c->node(), c->center() - box->size() / 2.0f, c->center() + box->size() / 2.0f});
    else otherShape = true;
  }
  if (otherShape && block.mesh && block.mesh->mesh()) {
    const eg::Mesh& mesh = *block.mesh->mesh();
    parts.push_back({&block.mesh->node(), mesh.boundsMin(), mesh.boundsMax()});
  }
  return parts;
}

}  // namespace

// Where to shoot the boss: a side gun while one stands (the weaker first,
// as each gun takes the hits on its side of the boss), then the core; led
// by where its sway will have taken it when the shot arrives.
static eg::Vec3 bossAimPoint(const Boss& boss, eg::Vec3 gunPos, float shotSpeed) {
  const eg::Node* part = nullptr;
  const bool left = boss.leftGunHp > 0 && boss.leftGun, right = boss.rightGunHp > 0 && boss.rightGun;
  if (left && right) part = boss.leftGunHp <= boss.rightGunHp ? boss.leftGun : boss.rightGun;
  else if (left) part = boss.leftGun;
  else if (right) part = boss.rightGun;
  else if (boss.coreMesh) part = &boss.coreMesh->node();
  const eg::Vec3 centre = boss.node().position();
  const eg::Vec3 at = part ? part->position() : centre;
  const float flight = shotSpeed > 0 ? glm::length(at - gunPos) / shotSpeed : 0;
  return at + boss.positionIn(flight) - centre;
}

// ---------------------------------------------------------------- sightings
std::vector<AutoplaySighting*>& AutoplaySighting::registry() {
  static std::vector<AutoplaySighting*> sightings;
  return sightings;
}

void AutoplaySighting::onDestroy() {
  auto& r = registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

// ---------------------------------------------------------------- results
const char* AutoplayBot::resultName(Result r) {
  switch (r) {
    case Result::complete: return "complete";
    case Result::died: return "died";
    case Result::timeout: return "timeout";
  }
  return "died";
}

std::string AutoplayBot::toJsonLine(const Attempt& a) {
  nlohmann::ordered_json j;
  j["level"] = a.level;
  j["attempt"] = a.attempt;
  j["result"] = resultName(a.result);
  j["gameSeconds"] = std::round(a.gameSeconds * 100) / 100;
  j["shots"] = a.shots;
  j["blocksKnocked"] = a.blocksKnocked;
  j["blocksTotal"] = a.blocksTotal;
  j["coins"] = a.coins;
  j["boss"] = a.boss;
  if (a.result == Result::complete) j["completedBy"] = a.boss == "destroyed" ? "boss" : "finish";
  j["enemyShotsFired"] = a.enemyShotsFired;
  j["enemyGunsDestroyed"] = a.enemyGunsDestroyed;
  return j.dump();
}

AutoplayBot& AutoplayBot::create(eg::World& world) {
  eg::Node& n = world.createNode("AutoplayBot");
  n.setSurvivesLoads(true);
  return n.add<AutoplayBot>();
}

// ---------------------------------------------------------------- the frame
void AutoplayBot::onFrame() {
  if (finished_) return;
  if (world().sceneGeneration() != generation_) beginScene();
  ShooterPlaySceneController* c = ShooterPlaySceneController::staticRef;
  if (!c || !c->started() || !c->gunScript) return;
  if (!sighted_) sightLevel();
  ++sceneFrames_;
  if (pressCooldown_ > 0) --pressCooldown_;

  switch (AppState::gameState) {
    case GameState::introScreen: onTitleScreen(*c); break;
    case GameState::playing: onPlaying(*c); break;
    case GameState::died: onDied(*c); break;
    case GameState::levelComplete: onLevelComplete(*c); break;
  }
  if (!finished_) checkAllowance();
}

void AutoplayBot::beginScene() {
  generation_ = world().sceneGeneration();
  // The new scene's controller knows nothing of a finger held over the reload.
  liftFinger();
  if (completedThisScene_ && !playOn && levelsPlayed_ >= levelsToPlay) {
    finishRun();
    return;
  }
  if (completedThisScene_) attemptNumber_ = 0;  // a new level
  completedThisScene_ = false;
  sighted_ = false;
  sceneFrames_ = 0;
  resultTaken_ = false;
  playStarted_ = false;
  pressing_ = nullptr;
  powerupButton_ = nullptr;
  pressCooldown_ = 0;
  buttonStillFrames_ = 0;
}

// Marks the level's blocks, targets and turn triggers, once per scene (the
// level is assembled before the scene's first frame).
void AutoplayBot::sightLevel() {
  sighted_ = true;
  for (eg::Node* n : world().nodes()) {
    if (!n->activeInHierarchy() || n->get<AutoplaySighting>()) continue;
    if (const Block* block = n->get<Block>()) {
      auto& s = n->add<AutoplaySighting>();
      s.kind = Kind::block;
      s.parts = solidParts(*n, *block);
    } else if (isTargetRoot(*n)) {
      n->add<AutoplaySighting>().kind = targetKind(*n);
    } else if (n->layer() == kTurnLayer && (n->compareTag("LeftTurn") || n->compareTag("RightTurn"))) {
      auto& s = n->add<AutoplaySighting>();
      s.kind = Kind::turn;
      s.turnDegrees = n->compareTag("LeftTurn") ? -Gun::kTurnDegrees : Gun::kTurnDegrees;
    }
  }
  setAttemptAllowance();
  if (const auto* c = ShooterPlaySceneController::staticRef; c && c->gun)
    if (const auto* trigger = c->gun->get<eg::BoxCollider>()) {
      const eg::Vec3 lo = trigger->center() - trigger->size() / 2.0f, hi = trigger->center() + trigger->size() / 2.0f;
      footprint_ = {std::max(-lo.x, hi.x), hi.z, -lo.z, lo.y, hi.y};
    }
}

void AutoplayBot::setAttemptAllowance() {
  const float road = std::max(ShooterLevelManager::totalDistanceOfLevel, 0.0f);
  const float seconds = kAllowanceSlackSeconds + 1.5f * road / kRoadSpeed;
  allowanceFrames_ = static_cast<int>(seconds * 60);
}

// ---------------------------------------------------------------- phases
void AutoplayBot::onTitleScreen(ShooterPlaySceneController& c) { pressButton(c.playButton); }

void AutoplayBot::onPlaying(ShooterPlaySceneController& c) {
  if (!playStarted_) {
    playStarted_ = true;
    playStartTime_ = eg::Time::time();
    shotsThisAttempt_ = 0;
    lastShotIndex_ = c.shotIndex;
    enemyShotsThisAttempt_ = 0;
    lastEnemyShotIndex_ = c.enemyShotIndex;
    coinsAtStart_ = AppState::CoinCount();
  }
  // Fewer shots than a pool's size leave in a frame, so the index's step is their count.
  shotsThisAttempt_ += (c.shotIndex - lastShotIndex_ + ShooterPlaySceneController::shotPoolSize) %
                       ShooterPlaySceneController::shotPoolSize;
  lastShotIndex_ = c.shotIndex;
  enemyShotsThisAttempt_ += (c.enemyShotIndex - lastEnemyShotIndex_ + ShooterPlaySceneController::enemyShotPoolSize) %
                            ShooterPlaySceneController::enemyShotPoolSize;
  lastEnemyShotIndex_ = c.enemyShotIndex;

  if (powerupButton_) {
    tapPowerup();
    return;
  }
  eg::Input* input = eg::Input::current();
  if (!input) return;
  const float swing = wantedSwing(c);
  if (eg::Node* button = powerupWanted(c)) {
    // One finger: it leaves its aim for the button, then comes back.
    powerupButton_ = button;
    liftFinger();
    return;
  }
  // An enemy gun gets taps, which fire faster than a held finger.
  const bool tapping = !c.deviceIsIpad && aimedAt_ && aimedAt_->kind == Kind::enemyGun;
  const float reference = c.deviceIsIpad ? c.mouseDownX : eg::Screen::width() / 2.0f;
  aimFinger(autoplay::fingerXForSwing(swing, reference, ShooterPlaySceneController::swingDpi(), eg::Screen::width()),
            tapping);
}

// Held, the finger follows the aim; tapping, it also goes up and down every
// kTapFrames, each tap landing where the aim is (measured from the screen's
// centre, a tap's position is its swing).
void AutoplayBot::aimFinger(float aimX, bool tapping) {
  ++fingerFrames_;
  if (tapping && fingerFrames_ >= kTapFrames) {
    if (fingerDown_) liftFinger();
    else putFingerDown(aimX);
    return;
  }
  if (!fingerDown_) {
    // Held: down at the centre, straight ahead whichever reference the controller uses.
    if (!tapping) putFingerDown(eg::Screen::width() / 2.0f);
    return;
  }
  fingerPos_ = fingerAt(aimX);
  eg::Input::current()->injectMove(fingerPos_);
}

// The power-ups go where the lane is crowded: the triple shot as soon as a
// crowd is in reach (or an enemy gun the bot is shooting comes near); the air strike only with no block near the gun,
// since its missiles may come down just ahead of the gun and their blast throws whatever is near back at it. Each
// button is there once per attempt.
eg::Node* AutoplayBot::powerupWanted(const ShooterPlaySceneController& c) const {
  auto shown = [](eg::Node* n) { return n && n->activeInHierarchy(); };
  if (pressCooldown_ > 0) return nullptr;
  // With a boss ahead the triple shot is kept for it: three barrels at
  // twice the rate strip its guns in seconds.
  const Boss* boss = levelBoss();
  const bool bossAlive = boss && boss->node().activeInHierarchy() && !boss->dying();
  if (bossAlive && aimedAt_ && aimedAt_->kind == Kind::boss && aimedDistance_ < kBossPowerupReach &&
      shown(c.tripleShotPowerupButton) && !c.sideCannonsEnabled)
    return c.tripleShotPowerupButton;
  // Three barrels at twice the rate take an enemy gun's four hits before its next shot.
  if (aimedAt_ && aimedAt_->kind == Kind::enemyGun && aimedDistance_ < kEnemyGunPowerupReach &&
      shown(c.tripleShotPowerupButton) && !c.sideCannonsEnabled)
    return c.tripleShotPowerupButton;
  if (crowdAhead_ < kCrowdForPowerup) return nullptr;
  if (!bossAlive && shown(c.tripleShotPowerupButton) && !c.sideCannonsEnabled) return c.tripleShotPowerupButton;
  if (shown(c.missilePowerupButton) && nearestBlock_ > kAirStrikeClearance) return c.missilePowerupButton;
  return nullptr;
}

// Down on the power-up button, up two frames later; then play on.
void AutoplayBot::tapPowerup() {
  if (!powerupButton_->activeInHierarchy() && !pressing_) {
    powerupButton_ = nullptr;  // gone (used, or the level ended)
    return;
  }
  const bool wasPressing = pressing_ != nullptr;
  pressButton(pressing_ ? pressing_ : powerupButton_);
  if (wasPressing && !pressing_) powerupButton_ = nullptr;
}

void AutoplayBot::onDied(ShooterPlaySceneController& c) {
  liftFinger();
  if (resultTaken_) return;
  describeDeath(c);
  endFailedAttempt(Result::died);  // the gun's own reload brings the next attempt
}

void AutoplayBot::onLevelComplete(ShooterPlaySceneController& c) {
  if (!resultTaken_) {
    liftFinger();
    completed_ = true;
    // Counted before the attempt is told, so what it is told adds up.
    ++levelsCompleted_;
    ++levelsPlayed_;
    completedThisScene_ = true;
    endAttempt(Result::complete);
  }
  pressButton(c.nextLevelButton);
}

// An attempt that neither finishes nor dies in time (a gun driving off into
// nothing, a button that never comes) ends as a timeout; the bot reloads
// the level for the next attempt.
void AutoplayBot::checkAllowance() {
  if (sceneFrames_ <= allowanceFrames_) return;
  if (resultTaken_) {
    // A finished level whose next-level button never worked.
    if (completedThisScene_ && !playOn) finishRun();
    return;
  }
  eg::log::warn("Autoplay: no result in " + std::to_string(allowanceFrames_ / 60) + " s; reloading the level");
  liftFinger();
  if (endFailedAttempt(Result::timeout)) return;
  world().loadScene(world().sceneName());
}

// True when the run is over. A level out of attempts with more to play is
// passed over, recorded as the player's progress would be after it (a bot
// run has a data directory of its own), so the next load builds the next
// level.
bool AutoplayBot::endFailedAttempt(Result r) {
  const bool lastAttempt = !playOn && attemptNumber_ + 1 >= maxAttempts;
  if (lastAttempt) ++levelsPlayed_;
  endAttempt(r);
  if (!lastAttempt) return false;
  if (levelsPlayed_ >= levelsToPlay) {
    finishRun();
    return true;
  }
  eg::log::warn("Autoplay: level " + std::to_string(AppState::getCurrentLevelNumber()) + " not completed in " +
                std::to_string(maxAttempts) + " attempts; moving on");
  AppState::levelCompleted();
  AppState::deathsSinceLastLevelCompletion = 0;
  attemptNumber_ = 0;
  return false;
}

void AutoplayBot::endAttempt(Result r) {
  resultTaken_ = true;
  Attempt a;
  a.level = AppState::getCurrentLevelNumber();
  a.attempt = ++attemptNumber_;
  a.result = r;
  a.gameSeconds = playStarted_ ? eg::Time::time() - playStartTime_ : 0;
  a.shots = shotsThisAttempt_;
  a.blocksKnocked = FallingBlockTrigger::catchCount;
  a.blocksTotal = ShooterLevelManager::numberOfBlocksInLevel;
  a.coins = playStarted_ ? AppState::CoinCount() - coinsAtStart_ : 0;
  a.boss = bossState();
  a.enemyShotsFired = playStarted_ ? enemyShotsThisAttempt_ : 0;
  a.enemyGunsDestroyed = enemyGunsDestroyed();
  attempts_.push_back(a);
  if (attemptEnded) attemptEnded(a);
}

int AutoplayBot::enemyGunsDestroyed() const {
  int destroyed = 0;
  for (const AutoplaySighting* s : AutoplaySighting::all())
    if (s->kind == Kind::enemyGun)
      if (const auto* gun = s->node().get<EnemyGun>(); gun && gun->died) ++destroyed;
  return destroyed;
}

const Boss* AutoplayBot::levelBoss() {
  for (const AutoplaySighting* s : AutoplaySighting::all())
    if (s->kind == Kind::boss)
      if (const Boss* boss = s->node().get<Boss>()) return boss;
  return nullptr;
}

const char* AutoplayBot::bossState() {
  const Boss* boss = levelBoss();
  if (!boss) return "none";
  return boss->dying() ? "destroyed" : "alive";
}

void AutoplayBot::finishRun() {
  if (finished_) return;
  finished_ = true;
  liftFinger();
  if (runOver) runOver();
}

// ---------------------------------------------------------------- aiming
autoplay::Road AutoplayBot::roadAhead(ShooterPlaySceneController& c) const {
  const eg::Vec3 gunPos = c.gun->position();
  autoplay::Road road(gunPos, autoplay::directionOf(c.gunRotOffset), lookahead);
  // The next turn bridge ahead whose trigger has not fired yet.
  const AutoplaySighting* nextTurn = nullptr;
  float nearest = lookahead;
  for (const AutoplaySighting* s : AutoplaySighting::all()) {
    if (s->kind != Kind::turn || !s->node().activeInHierarchy() || !s->node().parent()) continue;
    if (const auto* trigger = s->node().get<eg::Collider>(); !trigger || !trigger->enabled()) continue;
    const autoplay::Road::Place p = road.place(s->node().parent()->position());
    if (p.leg == 0 && p.distance > 0 && p.distance < nearest && std::abs(p.lateral) < 3) {
      nearest = p.distance;
      nextTurn = s;
    }
  }
  if (nextTurn) road.turnAt(nextTurn->node().parent()->position(), nextTurn->turnDegrees);
  return road;
}

// Blocks across the lane come first; a target gets the gun when it is
// well nearer than the nearest of them, an enemy gun that could still hit
// the gun whenever the nearest block leaves the road its remaining hits
// take, a loot box only with the lane clear (coins never save the gun).
float AutoplayBot::wantedSwing(ShooterPlaySceneController& c) {
  aimedAt_ = nullptr;
  const Gun& gun = *c.gunScript;
  if (gun.died || gun.reachedTheFinish) return c.gunRotY;
  const autoplay::Road road = roadAhead(c);
  const eg::Vec3 gunPos = c.gun->position();
  const std::optional<Aim> threat = nearestThreat(road, shotModelOf(c), gunPos);
  // Per physics step, 120 steps a real second (Gun::onPhysicsStep).
  gunSpeed_ = AppState::controlsEnabled ? gun.forwardSpeed * eg::Time::timeScale() / 2 * 120 : 0;
  const std::optional<Aim> target =
      bestTarget(road, gunPos, c.gunRotOffset, c.bulletStartingSpeed * eg::Time::timeScale());
  std::optional<Aim> aim = threat;
  const bool targetFirst =
      threat && target &&
      ((target->dangerIn && threat->distance > roadBeforeBlock(c, *target)) ||
       (target->what->kind != Kind::lootBox && target->distance + kTargetFirstMargin < threat->distance));
  if (!threat || targetFirst) aim = target;
  float swing = 0;
  if (aim) {
    aimedAt_ = aim->what;
    aimedDistance_ = aim->distance;
    ++aimedAt_->aimedFrames;
    swing = autoplay::swingTowards(gunPos, aim->point, c.gunRotOffset);
  }
  return saferSwing(c, swing);
}

float AutoplayBot::saferSwing(const ShooterPlaySceneController& c, float wanted) {
  // Swung hard, the gun's box reaches sideways: never into a block beside it.
  const float clearRight = clearRight_ - kBesideMargin, clearLeft = clearLeft_ - kBesideMargin;
  // Captured by value, small enough for std::function to hold without the heap.
  const auto clearOfBlocks = [this, clearRight, clearLeft](float s) {
    return footprint_.reachRight(s) < clearRight && footprint_.reachLeft(s) < clearLeft;
  };
  // Going round a turn the gun is carried, not driven: taken as standing.
  const float speed = ShooterPlaySceneController::doing_THE_TURN_sequence ? 0 : gunSpeed_;
  const autoplay::GunMotion motion{c.gun->position(), c.gunRotOffset + c.gunRotY,
                                   c.gunScript->forwardDirection * speed};
  const float widest = widestSwing();
  if (const std::optional<float> dodged = autoplay::dodgingSwing(autoplay::incomingShots(c), footprint_, motion,
                                                                 c.gunRotOffset, wanted, widest, clearOfBlocks))
    return *dodged;
  return footprint_.safeSwing(wanted, clearRight, clearLeft);
}

// The nearest block across the lane that a shot can reach. Blocks resting
// above the gun or fallen below the road are no threat yet; blocks a shot
// passes over or under are left for the shots that can (nothing else helps).
std::optional<AutoplayBot::Aim> AutoplayBot::nearestThreat(const autoplay::Road& road, const autoplay::ShotModel& shot,
                                                           eg::Vec3 gunPos) {
  const float reach = lookahead + 6;
  crowdAhead_ = 0;
  nearestBlock_ = lookahead;
  clearRight_ = clearLeft_ = lookahead;
  std::optional<Aim> best;
  for (AutoplaySighting* s : AutoplaySighting::all()) {
    if (s->kind != Kind::block || !s->node().activeInHierarchy()) continue;
    const eg::Vec3 p = s->node().position();
    if (std::abs(p.x - gunPos.x) > reach || std::abs(p.z - gunPos.z) > reach) continue;
    if (p.y > gunPos.y - 1) nearestBlock_ = std::min(nearestBlock_, glm::length(p - gunPos));
    // The block is as near as its nearest part across the lane; the gun aims
    // at the part that shots meet best (an arch's leg rather than its lintel).
    const bool beside = glm::length(p - gunPos) < kBesideReach;
    std::optional<float> crossingAt;
    std::optional<Aim> aim;
    float bestOverlap = 0;
    for (const AutoplaySighting::Part& part : s->parts) {
      const eg::Mat4& pose = part.node->worldMatrix();
      // Most parts lie well off the lane: a ball round one tells so cheaply.
      if (!beside && !road.mayCross(autoplay::boundingBall(pose, part.min, part.max), kLaneHalfWidth)) continue;
      const autoplay::PartView v = autoplay::viewPart(pose, part.min, part.max, gunPos.y);
      if (v.low > kGunTop || v.high < kGunBottom) continue;
      if (beside) noteBeside(road.span(v.box, 0));
      const auto crossing = road.crossing(v.box, kLaneHalfWidth);
      if (!crossing) continue;
      if (!crossingAt || crossing->distance < *crossingAt) crossingAt = crossing->distance;
      const float overlap = shot.overlap(v.low, v.high, crossing->distance);
      if (overlap > bestOverlap) {
        bestOverlap = overlap;
        aim = Aim{s, v.middle, crossing->distance, std::nullopt};
      }
    }
    if (!crossingAt) continue;
    if (s->laneFrames++ == 0) s->laneEntryDistance = *crossingAt;
    if (*crossingAt < kCrowdReach) ++crowdAhead_;
    if (aim && (!best || aim->distance < best->distance)) best = aim;
  }
  return best;
}

// A block beside the gun, within the length of its box and a little ahead,
// narrows how far the gun may swing towards it.
void AutoplayBot::noteBeside(const autoplay::Road::Span& s) {
  if (s.alongMax < -footprint_.back - kBesideMargin || s.alongMin > footprint_.front + kBesideAhead) return;
  if (s.latMin > 0) clearRight_ = std::min(clearRight_, s.latMin);
  else if (s.latMax < 0) clearLeft_ = std::min(clearLeft_, -s.latMax);
}

// The most useful target in reach ahead: the boss, enemy guns, side-cannon
// pickups, bombs, loot boxes, in that order, the nearest of a kind first.
std::optional<AutoplayBot::Aim> AutoplayBot::bestTarget(const autoplay::Road& road, eg::Vec3 gunPos, float gunRotOffset,
                                                        float shotSpeed) const {
  const float widest = widestSwing();
  std::optional<Aim> best;
  for (AutoplaySighting* s : AutoplaySighting::all()) {
    if (s->kind == Kind::block || s->kind == Kind::turn || s->kind == Kind::other) continue;
    if (!s->node().activeInHierarchy()) continue;
    eg::Vec3 p = s->node().position();
    if (p.y < gunPos.y - 2) continue;  // fallen off the track
    const autoplay::Road::Place place = road.place(p);
    const Boss* boss = s->kind == Kind::boss ? s->node().get<Boss>() : nullptr;
    const auto* enemy = s->kind == Kind::enemyGun ? s->node().get<EnemyGun>() : nullptr;
    if ((boss && boss->dying()) || (enemy && enemy->died)) continue;
    const float range = boss ? kBossRange : enemy ? EnemyGun::kRange : kTargetRange;
    if (place.distance < 3 || place.distance > range) continue;
    if (boss) p = bossAimPoint(*boss, gunPos, shotSpeed);
    if (std::abs(autoplay::swingTowards(gunPos, p, gunRotOffset)) > widest) continue;
    const Aim aim{s, p, place.distance, enemy ? enemyDanger(road, *enemy) : std::nullopt};
    if (best && (priority(s->kind) > priority(best->what->kind) ||
                 (priority(s->kind) == priority(best->what->kind) && !moreUrgent(aim, *best))))
      continue;
    best = aim;
  }
  return best;
}

std::optional<float> AutoplayBot::enemyDanger(const autoplay::Road& road, const EnemyGun& enemy) const {
  if (!enemy.shotSpawn) return std::nullopt;
  // Shots fly 3 s of real time; the lane is the gun's box and the shot's size.
  const float shotSpeed = enemy.bulletSpeed * eg::Time::timeScale();
  return autoplay::firstKillingShot(road, enemy.shotSpawn->position(), enemy.shotSpawn->forward(), shotSpeed,
                                    shotSpeed * 3, gunSpeed_, footprint_.halfWidth + 0.25f);
}

// An enemy gun is worth its remaining hits while the nearest block leaves
// the road they take to land and a reserve for the block. The bot taps at
// an enemy gun, and taps fire faster than a held finger.
float AutoplayBot::roadBeforeBlock(const ShooterPlaySceneController& c, const Aim& enemyGun) const {
  const auto* enemy = enemyGun.what->node().get<EnemyGun>();
  const int remaining = enemy ? std::max(EnemyGun::kHitsToDestroy - enemy->hitsTaken, 0) : EnemyGun::kHitsToDestroy;
  const float shotSeconds = c.deviceIsIpad ? c.maxTimeBetweenShots : kTapShotSeconds;
  return kBlockReserve + static_cast<float>(remaining) * gunSpeed_ * shotSeconds;
}

bool AutoplayBot::moreUrgent(const Aim& a, const Aim& b) {
  if (a.dangerIn.has_value() != b.dangerIn.has_value()) return a.dangerIn.has_value();
  if (a.dangerIn) return *a.dangerIn < *b.dangerIn;
  return a.distance < b.distance;
}

// ---------------------------------------------------------------- the finger
eg::Vec2 AutoplayBot::fingerAt(float x) const { return {x, eg::Screen::height() * kFingerHeight}; }

void AutoplayBot::liftFinger() {
  if (!fingerDown_) return;
  if (eg::Input* input = eg::Input::current()) input->injectUp(fingerPos_);
  fingerDown_ = false;
  fingerFrames_ = 0;
  pressing_ = nullptr;
}

void AutoplayBot::putFingerDown(float x) {
  fingerPos_ = fingerAt(x);
  eg::Input::current()->injectDown(fingerPos_);
  fingerDown_ = true;
  fingerFrames_ = 0;
}

// Down on the button where the menu camera shows it, up two frames later:
// the release is what the button acts on. Waits for the button to show and
// settle (it may pop in), and presses again if nothing came of a press.
void AutoplayBot::pressButton(eg::Node* button) {
  eg::Input* input = eg::Input::current();
  if (!input || !button) return;
  if (pressing_) {
    if (++pressFrames_ >= 2) {
      input->injectUp(fingerPos_);
      fingerDown_ = false;
      pressing_ = nullptr;
      pressCooldown_ = kPressRetryFrames;
    }
    return;
  }
  if (fingerDown_ || pressCooldown_ > 0 || !button->activeInHierarchy()) {
    buttonStillFrames_ = 0;
    return;
  }
  const eg::Vec3 scale = button->localScale();
  buttonStillFrames_ = scale == lastButtonScale_ ? buttonStillFrames_ + 1 : 0;
  lastButtonScale_ = scale;
  if (buttonStillFrames_ < kButtonSettleFrames) return;
  const eg::Camera* camera = cameraDrawing(world(), button->layer());
  if (!camera) return;
  const eg::Vec3 screen = camera->worldToScreenPoint(button->position());
  fingerPos_ = {screen.x, screen.y};
  input->injectDown(fingerPos_);
  fingerDown_ = true;
  pressing_ = button;
  pressFrames_ = 0;
}
