// The autoplay bot's dodge: it looks at every live enemy bullet of the play
// scene's pool (whoever fired it: enemy guns, the boss) and finds the swing
// nearest the one the bot wants whose turned box no bullet meets soon. The
// gun never steers, so a swing is all it has: it keeps the gun's box from
// reaching into a bullet's path, and where a bullet comes in at an angle it
// can turn the box's narrow side to it.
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

// Whether the box turned to `gun.heading` meets `shot` within `horizon` seconds.
bool meets(const Footprint& box, const GunMotion& gun, const IncomingShot& shot, float horizon);

class Dodge {
public:
  // How far ahead in time a bullet counts, and how near it must be to be looked at.
  static constexpr float kHorizon = 1.0f;  // real seconds
  static constexpr float kReach = 80;

  // Takes in every live enemy bullet of the pool within kReach of the gun.
  void look(const ShooterPlaySceneController& c);
  const std::vector<IncomingShot>& shots() const { return shots_; }

  // Of the swings (degrees off the track's heading, from -widest to widest)
  // that `allowed` accepts, the one nearest `wanted` that no bullet meets
  // within kHorizon; nothing when no bullet is near or every such swing is hit.
  std::optional<float> swing(const Footprint& box, const GunMotion& gun, float trackHeading, float wanted,
                             float widest, const std::function<bool(float)>& allowed) const;

private:
  bool anyMeets(const Footprint& box, GunMotion gun) const;
  std::vector<IncomingShot> shots_;
};

}  // namespace autoplay
