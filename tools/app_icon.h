// The game's desktop icon: the first gun model, drawn by the game's own
// renderer offscreen, three-quarter view on a rounded green tile.
#pragma once
#include <string>

namespace tools {

// Writes a size x size PNG with transparent corners; false (with a log line)
// when there is no offscreen context or the file cannot be written.
bool writeAppIcon(const std::string& pngPath, int size = 256);

}  // namespace tools
