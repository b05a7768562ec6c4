// The autoplay bot: plays the game through the same virtual finger a player
// uses (eg::Input's injected touches). Each frame it looks down the road
// ahead of the gun, aims at what threatens it (blocks across the gun's lane
// that a shot can reach, nearest first, but an enemy gun whose shots could
// still meet the gun from as far as it fires while no block is close; then
// the boss, enemy guns, side-cannon pickups, bombs and loot boxes), holds
// the finger down to fire, never swings so hard that the gun's box reaches
// into a block beside it or into the path of an enemy bullet where another
// swing keeps it clear, taps the triple-shot button on a near enemy gun and
// both power-up buttons where the lane is crowded, and presses the play and
// next-level buttons where the menu camera shows them.
//
// It lives on a node that survives scene loads, so it sees every reload of
// a level. Each attempt ends "complete" (the gun reached the finish or
// destroyed the boss; its line says which),
// "died" (with a log line on what killed the gun) or "timeout" (no result
// within the level's time allowance; the bot then reloads the level
// itself). A headless run plays levelsToPlay levels, each until it is
// completed or maxAttempts attempts have failed, and stops after the last
// (once a completed level's next-level press has reloaded the scene); in a
// window it plays on from level to level.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "play/autoplay_bot_aim.h"
#include "play/autoplay_bot_dodge.h"

class Boss;
class EnemyGun;
class ShooterPlaySceneController;

// Marks a node the bot keeps an eye on; its registry forgets the node when
// the node goes, so the bot never holds a pointer past its life.
class AutoplaySighting : public eg::Component {
public:
  enum class Kind { block, boss, enemyGun, sideCannons, bomb, lootBox, other, turn };
  Kind kind = Kind::other;
  // Blocks: the solid boxes that make it up, each in its node's space: its
  // box colliders (an arch's legs and lintel, a torus's ring of boxes), or
  // the box round its mesh when a collider is of another shape.
  struct Part {
    const eg::Node* node;
    eg::Vec3 min, max;
  };
  std::vector<Part> parts;
  // Turns: +-55 degrees.
  float turnDegrees = 0;
  // Blocks: how the bot saw it (for the death report): how far ahead it
  // first lay across the lane, frames in the lane and frames aimed at.
  float laneEntryDistance = -1;
  int laneFrames = 0;
  int aimedFrames = 0;

  static const std::vector<AutoplaySighting*>& all() { return registry(); }
  void onCreate() override { registry().push_back(this); }
  void onDestroy() override;

private:
  static std::vector<AutoplaySighting*>& registry();
};

class AutoplayBot : public eg::Component {
public:
  enum class Result { complete, died, timeout };
  struct Attempt {
    int level = 0;
    int attempt = 0;
    Result result = Result::died;
    double gameSeconds = 0;  // scaled time from the start of play to the result
    int shots = 0;
    int blocksKnocked = 0;
    int blocksTotal = 0;
    int coins = 0;
    std::string boss = "none";   // the level's boss: "none", "alive" or "destroyed"
    int enemyShotsFired = 0;     // by enemy guns and the boss
    int enemyGunsDestroyed = 0;  // of the level's enemy guns, at the attempt's end
  };
  static const char* resultName(Result r);
  // {"level":L,"attempt":n,"result":"...","gameSeconds":...,"shots":...,...}
  static std::string toJsonLine(const Attempt& a);

  // The bot on its own node that survives scene loads.
  static AutoplayBot& create(eg::World& world);

  // ---- settings
  int maxAttempts = 3;  // per level
  int levelsToPlay = 1;
  // Keep playing level after level (a window) instead of stopping after
  // the first completed level or the last attempt (a headless run).
  bool playOn = false;
  // Told each attempt's result as it happens.
  std::function<void(const Attempt&)> attemptEnded;
  // Called once when a headless run is over.
  std::function<void()> runOver;

  // ---- how it went
  bool finished() const { return finished_; }
  bool completed() const { return completed_; }
  int levelsCompleted() const { return levelsCompleted_; }
  int levelsPlayed() const { return levelsPlayed_; }  // completed or out of attempts
  const std::vector<Attempt>& attempts() const { return attempts_; }

  // ---- tuning (what the bot watches and how it aims)
  // How far down the road it looks: a straight shot flies 3 s at 100
  // units per real second, so blocks this far ahead can be hit already.
  float lookahead = 250;
  // A target is shot first when it is this much nearer than the nearest block across the lane.
  static constexpr float kTargetFirstMargin = 15;
  static constexpr float kLaneHalfWidth = 1.0f;              // the gun's trigger half-width and a margin
  static constexpr float kGunBottom = 0.1f, kGunTop = 1.3f;  // the gun's height band above its origin
  static constexpr float kTargetRange = 60;                  // targets farther than this are left alone
  // The boss is shot from farther: standing still before it wakes, every shot counts.
  static constexpr float kBossRange = 150;
  static constexpr float kBossPowerupReach = 70;  // the triple shot goes on a boss this near
  // ... and on an enemy gun this near: its shots may already be on their way.
  static constexpr float kEnemyGunPowerupReach = 80;
  // An enemy gun that could still hit the gun is shot from as far as it
  // fires, before blocks farther along the road than the road its
  // remaining hits take and this reserve.
  static constexpr float kBlockReserve = 5;
  static constexpr float kFingerHeight = 0.45f;  // where on the screen the finger rests (share of height)
  // Power-ups: used when this many blocks lie across the lane within kCrowdReach;
  // the air strike only when no block at all is within kAirStrikeClearance of the gun.
  static constexpr int kCrowdForPowerup = 5;
  static constexpr float kCrowdReach = 60;
  static constexpr float kAirStrikeClearance = 14;
  // Blocks beside the gun limit its swing: those this far ahead of its box
  // count, and its box keeps this margin from them.
  static constexpr float kBesideAhead = 1.5f;
  static constexpr float kBesideMargin = 0.15f;
  static constexpr float kBesideReach = 8;  // only blocks this near the gun are looked at for it

  void onFrame() override;

private:
  void beginScene();
  void sightLevel();
  void setAttemptAllowance();
  // ---- the phases of a level
  void onTitleScreen(ShooterPlaySceneController& c);
  void onPlaying(ShooterPlaySceneController& c);
  eg::Node* powerupWanted(const ShooterPlaySceneController& c) const;
  void tapPowerup();
  void onLevelComplete(ShooterPlaySceneController& c);
  void onDied(ShooterPlaySceneController& c);
  void checkAllowance();
  void endAttempt(Result r);
  bool endFailedAttempt(Result r);
  void finishRun();
  // ---- aiming
  float wantedSwing(ShooterPlaySceneController& c);
  // The swing nearest `wanted` that keeps the gun's box clear of blocks
  // beside it and, where it can, of the enemy bullets coming at it.
  float saferSwing(const ShooterPlaySceneController& c, float wanted);
  int enemyGunsDestroyed() const;
  struct Aim {
    AutoplaySighting* what;
    eg::Vec3 point;  // where to point the gun
    float distance;  // along the road
    // Enemy guns: seconds until a shot it fires could meet the gun on the road.
    std::optional<float> dangerIn;
  };
  std::optional<Aim> nearestThreat(const autoplay::Road& road, const autoplay::ShotModel& shot, eg::Vec3 gunPos);
  // `shotSpeed`: a shot's speed in units per real second (to lead a moving target).
  std::optional<Aim> bestTarget(const autoplay::Road& road, eg::Vec3 gunPos, float gunRotOffset, float shotSpeed) const;
  std::optional<float> enemyDanger(const autoplay::Road& road, const EnemyGun& enemy) const;
  float roadBeforeBlock(const ShooterPlaySceneController& c, const Aim& enemyGun) const;
  // Nearer danger first, then enemy guns that cannot hit, by distance.
  static bool moreUrgent(const Aim& a, const Aim& b);
  static const Boss* levelBoss();
  static const char* bossState();
  void noteBeside(const autoplay::Road::Span& span);
  autoplay::Road roadAhead(ShooterPlaySceneController& c) const;
  // One log line on what killed the gun, where, and whether the bot saw it.
  void describeDeath(ShooterPlaySceneController& c) const;
  // ---- the finger
  void pressButton(eg::Node* button);
  void liftFinger();
  void putFingerDown(float x);
  void aimFinger(float aimX, bool tapping);
  eg::Vec2 fingerAt(float x) const;

  // Per scene
  uint64_t generation_ = 0;
  bool sighted_ = false;
  int sceneFrames_ = 0;
  int allowanceFrames_ = 0;
  bool resultTaken_ = false;
  bool playStarted_ = false;
  double playStartTime_ = 0;
  int shotsThisAttempt_ = 0;
  int lastShotIndex_ = 0;
  int enemyShotsThisAttempt_ = 0;
  int lastEnemyShotIndex_ = 0;
  int coinsAtStart_ = 0;
  // Buttons: the finger goes down on one, comes up two frames later.
  eg::Node* pressing_ = nullptr;
  int pressFrames_ = 0;
  int pressCooldown_ = 0;
  eg::Vec3 lastButtonScale_{0};
  int buttonStillFrames_ = 0;
  // The lane ahead as last seen: blocks across it within kCrowdReach.
  int crowdAhead_ = 0;
  float nearestBlock_ = 0;  // any block on the track, straight-line distance from the gun
  // Room beside the gun's line to the nearest block at its side, right and left.
  float clearRight_ = 0, clearLeft_ = 0;
  autoplay::Footprint footprint_;  // the gun's trigger box, read from the gun at each scene
  float gunSpeed_ = 0;             // along the road this frame, units per real second
  // A power-up button being tapped (the finger is off the aim meanwhile).
  eg::Node* powerupButton_ = nullptr;
  // What the bot aimed at last (for the death report); null: straight ahead.
  AutoplaySighting* aimedAt_ = nullptr;
  float aimedDistance_ = 0;  // along the road to it
  // The finger
  bool fingerDown_ = false;
  int fingerFrames_ = 0;  // since it last went down or up
  eg::Vec2 fingerPos_{0};

  // Over the run
  int attemptNumber_ = 0;
  bool completed_ = false;
  int levelsCompleted_ = 0;
  int levelsPlayed_ = 0;
  bool finished_ = false;
  bool completedThisScene_ = false;
  std::vector<Attempt> attempts_;
};
