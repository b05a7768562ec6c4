// Snippet layout: path frames, floors, markers and block placement.
#include "snippet_layout.h"

#include <cmath>

#include "content/color_schemes.h"
#include "content/level_geometry.h"

namespace tools {
namespace geo = content::geometry;
using T = LevelItemType;

// Builds a snippet as a path of straights with items placed along it. The last entry of straights_
// is the current frame: turn() closes it and opens the next at the bridge centre, and place() and
// block() convert to snippet coordinates at once, so the items of a straight must be placed before
// the turn that ends it. Floors wait for finish(), since widths and the last length are open until
// then. Random choices draw from one seeded generator, so changing the order of the draws changes
// the layout.
eg::Vec3 blockExtent(LevelItemType shape) {
  switch (shape) {
    case T::cube: return geo::kCubeSize;
    case T::rectancle: return geo::kRectangleSize;
    case T::jengaBlock: return geo::kJengaSize;
    case T::longJenga: return geo::kLongJengaSize;
    case T::cylinder: return geo::kCylinderSize;
    case T::cylinderTall: return geo::kTallCylinderSize;
    case T::cone: return geo::kConeSize;
    case T::pyramid: return geo::kPyramidSize;
    case T::torus: return geo::kTorusSize;
    case T::dome: return geo::kDomeSize;
    case T::rod: return geo::kRodSize;
    case T::rodLong: return geo::kLongRodSize;
    case T::flatSquare: return geo::kFlatSquareSize;
    case T::disk: return geo::kDiskSize;
    case T::archPiece: return geo::kArchPieceSize;
    case T::arch: return geo::kArchSize;
    // With a zero extent, block() centres the item at its base height and returns that height
    // unchanged.
    default: return eg::Vec3{0};
  }
}

eg::Color defaultColor(LevelItemType type) {
  // The first scheme's colours: snippets look right even where no scheme is in force.
  const auto& p = content::colorSchemePalettes()[0].rgb;
  auto rgb = [](unsigned v) {
    return eg::Color{static_cast<float>((v >> 16) & 0xff) / 255.0f, static_cast<float>((v >> 8) & 0xff) / 255.0f,
                     static_cast<float>(v & 0xff) / 255.0f, 1};
  };
  switch (type) {
    case T::floor:
    case T::circularFloor:
    case T::cylinderFloor:
    case T::leftTurnBridge:
    case T::rightTurnBridge:
    case T::curvedWallL:
    case T::curvedWallR: return rgb(p[1]);
    case T::cube: return rgb(p[2]);
    case T::cone: return rgb(p[3]);
    case T::rectancle: return rgb(p[4]);
    case T::torus: return rgb(p[5]);
    case T::pyramid: return rgb(p[6]);
    case T::cylinder: return rgb(p[7]);
    case T::cylinderTall: return rgb(p[8]);
    case T::jengaBlock: return rgb(p[9]);
    case T::dome: return rgb(p[10]);
    case T::rod: return rgb(p[11]);
    case T::rodLong: return rgb(p[12]);
    case T::flatSquare: return rgb(p[13]);
    case T::disk: return rgb(p[14]);
    case T::longJenga: return rgb(p[15]);
    case T::archPiece:
    case T::arch: return rgb(p[16]);
    case T::boss1: return {0.35f, 0.38f, 0.45f, 1};
    default: return eg::Color::white();
  }
}

// The first straight exists from the start, so straights_.back() is valid in every other method.
SnippetLayout::SnippetLayout(uint32_t seed) : rng_(seed) {
  straights_.push_back({eg::Vec3{0}, 0, geo::kTrackWidth, 0, false});
}

float SnippetLayout::range(float lo, float hi) {
  // From the raw generator output, so the same seed gives the same snippet
  // with any standard library.
  const float t = static_cast<float>(rng_() >> 8) / static_cast<float>((1u << 24) - 1);
  return lo + (hi - lo) * t;
}

int SnippetLayout::range(int lo, int hi) {
  // An empty range returns `lo` without a draw, which also keeps the modulo below from dividing by
  // zero. For range(3, 7), a raw value of 10 gives 3 + 10 % 4 = 5.
  if (hi <= lo) return lo;
  return lo + static_cast<int>(rng_() % static_cast<uint32_t>(hi - lo));
}

eg::Vec3 SnippetLayout::toSnippet(const Straight& s, eg::Vec3 local) const {
  return s.origin + eg::fromEuler(0, s.heading, 0) * local;
}

void SnippetLayout::turn(float at, Turn direction) {
  Straight& current = straights_.back();
  current.length = at;
  current.endsInBridge = true;
  const eg::Vec3 centre = toSnippet(current, {0, 0, at});
  const float sign = direction == Turn::left ? -1.0f : 1.0f;
  PlacedItem bridge;
  bridge.type = direction == Turn::left ? T::leftTurnBridge : T::rightTurnBridge;
  bridge.position = centre;
  // The bridge faces along the incoming straight; only the straight that follows takes the turned
  // heading.
  bridge.rotation = {0, eg::wrapDegrees(current.heading), 0};
  bridge.color = defaultColor(bridge.type);
  items_.push_back(bridge);
  // The append may move the vector's storage, so `current` must not be used after it. The new
  // straight starts at the track width, whatever width the previous one was given.
  straights_.push_back({centre, current.heading + sign * geo::kTurnDegrees, geo::kTrackWidth, 0, false});
}

void SnippetLayout::addFloor(float uCentre, float vFrom, float vTo, float width) {
  // Keeps an index rather than a pointer, because later turns can move the straights in memory.
  extraFloors_.push_back({static_cast<int>(straights_.size()) - 1, uCentre, vFrom, vTo, width});
}

PlacedItem& SnippetLayout::place(LevelItemType type, float u, float y, float v, float yaw, eg::Vec3 scale) {
  const Straight& s = straights_.back();
  PlacedItem item;
  item.type = type;
  item.scale = scale;
  item.rotation = {0, eg::wrapDegrees(s.heading + yaw), 0};
  item.position = toSnippet(s, {u, y, v});
  item.color = defaultColor(type);
  items_.push_back(item);
  // The reference is good only until the next item is added, so callers should set extra
  // parameters on it right away.
  return items_.back();
}

float SnippetLayout::block(LevelItemType shape, float u, float v, float base, float scale, float yaw) {
  const float height = blockExtent(shape).y * scale;
  // Positions are block centres, hence the half height. An extent of 2 at scale 1.5 on base 0 is
  // centred at 1.5 and returns 3, the base for a block stacked on top.
  place(shape, u, base + height / 2, v, yaw, eg::Vec3{scale});
  return base + height;
}

void SnippetLayout::addFloorPiece(std::vector<PlacedItem>& out, const Straight& s, float u, float vFrom, float vTo,
                                  float width) const {
  // Also drops negative lengths, which arise when the trimming at the bridges uses up a short
  // straight.
  if (vTo - vFrom < 0.01f) return;
  PlacedItem floor;
  floor.type = T::floor;
  floor.scale = {width, geo::kFloorThickness, vTo - vFrom};
  floor.rotation = {0, eg::wrapDegrees(s.heading), 0};
  // The y of 0 is the floor's top, not the middle of its thickness; covers() in the validator
  // reads floors the same way.
  floor.position = toSnippet(s, {u, 0, (vFrom + vTo) / 2});
  floor.color = defaultColor(T::floor);
  out.push_back(floor);
}

void SnippetLayout::layFloors(std::vector<PlacedItem>& out) const {
  for (std::size_t i = 0; i < straights_.size(); ++i) {
    const Straight& s = straights_[i];
    // A straight after a bridge starts on the bridge disk; one that ends in
    // a bridge stops short of it. Seams between snippets meet exactly, so
    // no two floor tops overlap and flicker.
    const float from = i == 0 ? 0.0f : geo::kFloorStopBeforeBridge;
    const float to = s.endsInBridge ? s.length - geo::kFloorStopBeforeBridge : s.length;
    addFloorPiece(out, s, 0, from, to, s.width);
  }
  for (const ExtraFloor& e : extraFloors_) addFloorPiece(out, straights_[e.straight], e.u, e.vFrom, e.vTo, e.width);
}

std::vector<PlacedItem> SnippetLayout::finish(float end) {
  Straight& last = straights_.back();
  last.length = end;
  float pathLength = 0;
  for (const Straight& s : straights_) pathLength += s.length;

  std::vector<PlacedItem> out;
  layFloors(out);
  out.insert(out.end(), items_.begin(), items_.end());

  const eg::Vec3 endPoint = toSnippet(last, {0, 0, end});
  PlacedItem start;
  start.type = T::snippetStart;
  // Stores the driven length as a difference in z. After 20 straight on, a right turn of 55
  // degrees and 10 more, the end z is about 25.74 and the length 30, so the start z becomes -4.26.
  start.position = {0, 0, endPoint.z - pathLength};
  PlacedItem finishMarker;
  finishMarker.type = T::snippetEnd;
  finishMarker.position = endPoint;
  finishMarker.rotation = {0, eg::wrapDegrees(last.heading), 0};
  out.push_back(start);
  out.push_back(finishMarker);
  return out;
}

}  // namespace tools
