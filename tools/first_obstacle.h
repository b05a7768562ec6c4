// How long a level lets the player drive before its first obstacle: the
// real play scene, headless, entered as after a death (straight into the
// intro), with nobody firing. The gun runs into whatever first stands in
// its lane; the time from the moment the player can shoot (firing enabled
// and the intro's white fade half cleared, so the road can be seen) to that
// moment is what a player has to clear the way.
#pragma once
namespace tools {

// What every level gives the player: driving time with firing enabled
// before anything stands in the lane.
constexpr float kFairStartSeconds = 1.5f;

struct FirstObstacle {
  int level = 0;
  float firingEnabledAt = 0;  // real seconds after the intro starts
  float viewClearAt = 0;      // real seconds after the intro starts: the fade half cleared
  float hitAt = -1;           // real seconds after the intro starts; -1: nothing in the lane
  float distance = 0;         // road units driven up to the hit
  float playableAt() const { return firingEnabledAt > viewClearAt ? firingEnabledAt : viewClearAt; }
  // Real seconds the player drives, able to see and to shoot, before the hit.
  float drivingAfterFiring() const { return hitAt < 0 ? -1 : hitAt - playableAt(); }
};

// Drives level `level` from its intro with nobody firing, for at most
// `limitSeconds` of real time.
FirstObstacle measureFirstObstacle(int level, float limitSeconds = 20);

// Prints one line per level from `from` to `to` and a summary; returns the
// number of levels with less than `minimumSeconds` of driving after firing.
int reportFirstObstacles(int from, int to, float minimumSeconds);

}  // namespace tools
