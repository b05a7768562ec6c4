// Templates of the rank screen and the name entry screen: two panels of the
// same size that share one place on the menu layer (the play scene puts
// them between the stars and the meters). Each panel's node carries its
// behaviour and the collider a press lands on; both start at full size.
//
// The rank screen: three leader lines with medal badges, names and gun
// models, and the player's line on a highlight band below a dotted rule.
// The name entry screen: a prompt, the input box with the typed name and a
// blinking caret, a hint, and the DONE button (the only pressable part).
#pragma once
#include "content/ui_layout.h"
#include "ui/rank_screen.h"
#include "ui/username_screen.h"

namespace content {

inline constexpr eg::Vec2 kRankScreenSize{4.6f, 1.95f};

RankScreen& makeRankScreen(eg::Node& parent, eg::Vec3 position = eg::Vec3{0});
UsernameScreen& makeUsernameScreen(eg::Node& parent, eg::Vec3 position = eg::Vec3{0});

}  // namespace content
