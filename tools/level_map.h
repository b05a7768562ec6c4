// A top-down picture of a level as the game assembles it: every mesh seen
// from above in its own colours (track, blocks in their scheme colours),
// symbols over the targets, and the gun's path from the start to the finish.
#pragma once
#include <string>

#include "engine/core/world.h"
#include "engine/render/image.h"

namespace tools {

struct LevelMap {
  eg::Image image;
  int blocks = 0;
  int turns = 0;
  float pathLength = 0;
  std::string pathProblem;  // empty when the gun's path runs over floor to the finish
};

// Assembles level `level` in `world` (empty, headless) and draws it.
LevelMap drawLevelMap(eg::World& world, int level);

// Assembles and draws level `level` into `pngPath`; prints a summary line.
// False when the picture cannot be written or the path is broken.
bool writeLevelMap(int level, const std::string& pngPath);

}  // namespace tools
