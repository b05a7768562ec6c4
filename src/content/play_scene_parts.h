// The pieces the play scene is built from, one file each:
//   play_scene.cpp        camera, light, level, gun, controller, whiteout
//   play_scene_hud.cpp    progress bar with level numbers, coin counter, loading spinner
//   play_scene_menus.cpp  title, buttons, meters, stars, rank and name screens, banners
//   play_scene_pause.cpp  the pause button and the pause overlay
#pragma once
#include "engine/core/world.h"

class ShooterPlaySceneController;

namespace content {

// The menu layer's root (with the menu camera) and everything on it.
void addMenusAndHud(eg::World& world, ShooterPlaySceneController& c);

// The HUD of play, under the menu root.
void addHud(eg::Node& menuRoot, ShooterPlaySceneController& c);

// The pause button of play and the pause overlay, under the menu root.
void addPause(eg::Node& menuRoot, ShooterPlaySceneController& c);

}  // namespace content
