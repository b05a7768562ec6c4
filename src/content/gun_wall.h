// The side screens of the play scene's menu: a holder that the controller
// slides sideways, carrying the gun wall and the settings page beside the
// main view. The holder sits in a frame scaled so that one unit of its
// slide is a screen's width: the gun wall is in view with the holder at
// X = -1, the settings page at X = -0.75.
#pragma once
#include "engine/core/world.h"

class ShooterPlaySceneController;

namespace content {

// Width of one slide unit in menu units: the design width and a margin, so
// a screen beside the view stays out of it on every phone shape.
inline constexpr float kSideScreenSpacing = 7.5f;
// The side screens stand this far in front of the main menu: clear of the
// depth of its 3D pieces (the title screen's gun picture).
inline constexpr float kSideScreenLift = 3.0f;

// The holder, both screens and the controller's references to them.
void addSideScreens(eg::Node& menuRoot, ShooterPlaySceneController& c);

// The gun wall: a button per gun, the coin display and the back button.
eg::Node& gunWallScreen(eg::Node& parent, ShooterPlaySceneController& c);

// A full-screen backdrop that also swallows presses, so nothing behind an
// open screen can be pressed through it.
eg::Node& screenBackdrop(eg::Node& screen, eg::Color color);
// A MainScreenButton of `type` with a left-pointing arrow at `position`.
eg::Node& backButton(eg::Node& screen, int type, eg::Vec3 position);

}  // namespace content
