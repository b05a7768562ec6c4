// Registers every scene of the game with the world's scene registry, under
// the names in state/scene_names.h.
#pragma once

namespace content {

void registerScenes();

// One per scene, each beside the scene it builds.
void registerStartupScene();
void registerPlayScene();
void registerClassicPlayScene();

}  // namespace content
