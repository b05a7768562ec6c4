// The settings page's layout: a switch each for sound effects and
// vibration, the game's version, and the back button.
#pragma once
#include "engine/core/world.h"

namespace content {

eg::Node& settingsPageScreen(eg::Node& parent);

}  // namespace content
