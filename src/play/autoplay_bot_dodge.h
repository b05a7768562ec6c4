// The autoplay bot's dodge: it looks at every live enemy bullet of the play
// scene's pool (whoever fired it: enemy guns, the boss) and finds the swing
// nearest the one the bot wants whose turned box no bullet meets soon. The
// gun never steers, so a swing is all it has: it keeps the gun's box from
// reaching into a bullet's path, and where a bullet comes in at an angle it
// can turn the box's narrow side to it. Also here: when an enemy gun's
// line of fire could next meet the gun on the road.
#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "play/autoplay_bot_aim.h"

class ShooterPlaySceneController;

namespace autoplay {

// A bullet as the gun sees it: where it is and how it flies (units per real second).
struct IncomingShot {
  eg::Vec3 position;
  eg::Vec3 velocity;
  float radius;
};

// The gun's box at one moment: where it stands, its heading (world degrees)
// and how it drives (units per real second).
struct GunMotion {
  eg::Vec3 position;
  float heading;
  eg::Vec3 velocity;
};

// How far ahead in time a bullet counts, and how near the gun it must be to be looked at.
inline constexpr float kDodgeHorizon = 1.0f;  // real seconds
inline constexpr float kDodgeReach = 80;

// Every live enemy bullet of the controller's pool within kDodgeReach of its gun.
// The list is refilled at each call.
const std::vector<IncomingShot>& incomingShots(const ShooterPlaySceneController& c);

// Whether the box turned to `gun.heading` meets `shot` within `horizon` seconds.
bool meets(const Footprint& box, const GunMotion& gun, const IncomingShot& shot, float horizon);

// Of the swings (degrees off `trackHeading`, from -widest to widest) that
// `allowed` accepts, the one nearest `wanted` that no shot meets within
// kDodgeHorizon; nothing when there are no shots or every such swing is hit.
std::optional<float> dodgingSwing(const std::vector<IncomingShot>& shots, const Footprint& box, const GunMotion& gun,
                                  float trackHeading, float wanted, float widest,
                                  const std::function<bool(float)>& allowed);

// An enemy gun's line of fire against the road: the gun drives along the
// road at `gunSpeed` (units per real second) from distance 0; a shot leaves
// the muzzle along `direction` at `shotSpeed` and flies `shotRange`. In how
// many seconds from now a shot would have to leave for it to meet the gun
// on the road (within `laneHalfWidth` of it); nothing when no shot fired
// from now on can.
std::optional<float> firstKillingShot(const Road& road, eg::Vec3 muzzle, eg::Vec3 direction, float shotSpeed,
                                      float shotRange, float gunSpeed, float laneHalfWidth);

}  // namespace autoplay
