// Checks snippets the way the game will use them: every record parses, both
// markers are there, and the gun's path from the start of the snippet to its
// end marker runs over floor all the way, turning only on turn bridges and
// only by 55 degrees.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "level/level_item_records.h"

namespace tools {

// The gun's path through a list of items: straight lines joined at the
// centres of the turn bridges it meets.
struct GunPath {
  std::vector<eg::Vec3> points;  // start, each bridge centre met, the end
  std::vector<float> turns;      // degrees at each bridge met, in order
  float length = 0;              // driven length, start to end
  float endHeading = 0;          // degrees in [0, 360)
  std::string problem;           // empty when the path reaches its end
};

// Follows the path from `start` heading `heading` (degrees) over the items'
// bridges until it reaches `end`.
GunPath followGunPath(const std::vector<LevelItemRecord>& items, eg::Vec3 start, float heading, eg::Vec3 end);

// True when (x, z) lies on a floor-type item whose top is at height y.
bool onFloor(const std::vector<LevelItemRecord>& items, eg::Vec3 point);

// Every problem found in one snippet's text, each as one sentence.
std::vector<std::string> validateSnippetText(std::string_view text);

// Checks every snippet of the set under assetsRoot/ShooterSnippets; prints
// one line per problem ("snippet N: reason") and returns the number of
// snippets with problems.
int validateSnippetSet(const std::filesystem::path& assetsRoot);

}  // namespace tools
