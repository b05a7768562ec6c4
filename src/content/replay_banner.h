// The banner that tells a viewer the window shows a replay, not live play.
#pragma once
#include "engine/core/world.h"

namespace content {

inline constexpr eg::Color kReplayBannerColor{1, 0.85f, 0.2f, 1};

// "REPLAY" (with the speed when it is not 1) small at the bottom centre,
// drawn over everything by a camera of its own. It survives scene loads and
// stands far from the play area, where no other camera reaches.
void showReplayBanner(eg::World& world, float speed);

}  // namespace content
