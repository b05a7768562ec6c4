// Lays one snippet out along its path, the way a designer would in the
// editing scene: straights of floor joined by turn bridges, and items placed
// in the frame of a straight (u to the right of the centre line, v along it
// from the straight's start, y up from the floor top). finish() lays the
// floors and the two markers and returns every item in snippet coordinates.
#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "level/level_item_records.h"

namespace tools {

// One item as the editing scene holds it (a node with a LevelEditorItem).
struct PlacedItem {
  LevelItemType type = LevelItemType::floor;
  eg::Vec3 scale{1};
  eg::Vec3 rotation{0};  // Euler degrees
  eg::Vec3 position{0};
  eg::Color color = eg::Color::white();
  float floatParam1 = 0, floatParam2 = 0, floatParam3 = 0;
  int intParam1 = 0, intParam2 = 0, intParam3 = 0;
};

enum class Turn { left, right };

// Full extents of a block shape at scale 1 (before its yaw); zero for other types.
eg::Vec3 blockExtent(LevelItemType shape);
// The designer's colour for a type when no scheme is in force.
eg::Color defaultColor(LevelItemType type);

class SnippetLayout {
public:
  // `seed` makes every random choice of the design repeatable.
  explicit SnippetLayout(uint32_t seed);

  // ---- the path
  // Ends the current straight at v = `at` with a turn bridge and starts a
  // new straight from the bridge centre, turned by 55 degrees.
  void turn(float at, Turn direction);
  // Floor width of the current straight (default: the track width).
  void setFloorWidth(float width) { straights_.back().width = width; }
  // Extra floor in the current straight's frame (side ledges, arenas).
  void addFloor(float uCentre, float vFrom, float vTo, float width);
  // Number of turns so far (0: still on the first straight).
  int turns() const { return static_cast<int>(straights_.size()) - 1; }

  // ---- items in the current straight's frame
  // Any item: position (u, y, v), yaw about the vertical, full scale.
  PlacedItem& place(LevelItemType type, float u, float y, float v, float yaw = 0, eg::Vec3 scale = eg::Vec3{1});
  // A block standing with its base at height `base`; returns its top height.
  float block(LevelItemType shape, float u, float v, float base = 0, float scale = 1, float yaw = 0);

  // ---- randomness (deterministic per seed)
  float range(float lo, float hi);  // both ends included
  int range(int lo, int hi);        // upper end excluded
  bool chance(float p) { return range(0.0f, 1.0f) < p; }
  template <class T>
  const T& pickOne(const std::vector<T>& options) {
    return options[range(0, static_cast<int>(options.size()))];
  }

  // Lays the floors and the markers; the end marker sits at v = `end` of the
  // current straight. The start marker carries the driven path length (its
  // z is end z minus the length), which equals 0 for a snippet without turns.
  std::vector<PlacedItem> finish(float end);

private:
  struct Straight {
    eg::Vec3 origin{0};
    float heading = 0;  // degrees, about +Y
    float width = 0;
    float length = 0;  // known once the straight ends
    bool endsInBridge = false;
  };
  struct ExtraFloor {
    int straight;
    float u, vFrom, vTo, width;
  };
  eg::Vec3 toSnippet(const Straight& s, eg::Vec3 local) const;
  void layFloors(std::vector<PlacedItem>& out) const;
  void addFloorPiece(std::vector<PlacedItem>& out, const Straight& s, float u, float vFrom, float vTo,
                     float width) const;

  std::mt19937 rng_;
  std::vector<Straight> straights_;
  std::vector<ExtraFloor> extraFloors_;
  std::vector<PlacedItem> items_;
};

}  // namespace tools
