// Templates of the menu buttons: the lower row, the side screens' back
// buttons, the title screen's play button and the next-level button. Each
// button is a rounded panel with an icon, a soft shadow and a collider on the
// menu layer; its behaviour colours it at set-up.
#pragma once
#include "content/ui_layout.h"
#include "ui/main_screen_button.h"
#include "ui/play_buttons.h"

namespace content {

// The row: replay on the left, the gun wall in the middle, settings on the
// right. The shop shares the gun wall's place (the game shows one of the
// two) and the row's own play button stays hidden: the big play button
// starts the game.
LowerButtons& makeLowerButtons(eg::Node& parent, eg::Vec3 position = ui::kLowerButtonsPosition);
// One square menu button with `icon`.
MainScreenButton& makeMainScreenButton(eg::Node& parent, const char* name, MainScreenButtonTypes type, eg::MeshRef icon,
                                       eg::Vec3 position);
// A back button (GUNWALL_BACK or SETTINGS_BACK) for a side screen.
MainScreenButton& makeBackButton(eg::Node& parent, MainScreenButtonTypes type, eg::Vec3 position);
ShooterPlayButton& makePlayButton(eg::Node& parent, eg::Vec3 position = ui::kPlayButtonPosition);
NextShooterLevelButton& makeNextLevelButton(eg::Node& parent, eg::Vec3 position = ui::kNextLevelButtonPosition);

}  // namespace content
