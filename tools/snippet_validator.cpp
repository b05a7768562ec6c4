// Snippet validation: records, markers, the path over the floor and the turns.
#include "snippet_validator.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "content/level_geometry.h"
#include "snippet_designs.h"
#include "snippet_layout.h"

namespace tools {
namespace {

namespace geo = content::geometry;
using T = LevelItemType;

// Checks a snippet by driving the gun's path through its records. validateSnippetSet() reads each
// file and passes the text to validateSnippetText(), which checks the single records, finds the
// markers and then has followGunPath() walk from bridge to bridge. The walk samples the floor
// through onFloor() and stops at the first fault. Problems are collected as sentences, and checks
// that depend on both markers or on a completed path are left out when these are not available.
constexpr float kStep = 0.5f;     // path sampling
constexpr float kOnLine = 0.05f;  // how close a centre must be to the path's line
constexpr float kHeightTolerance = 0.05f;
// Edges that meet exactly may round apart by a hair in the file.
constexpr float kEdgeTolerance = 0.01f;
// The gun is about this wide; floor must be under both of its sides.
constexpr float kGunHalfWidth = 0.6f;

eg::Vec3 headingDirection(float degrees) { return eg::fromEuler(0, degrees, 0) * eg::kForward; }

std::string fmt(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", v);
  return b;
}

std::string at(eg::Vec3 p) { return "(" + fmt(p.x) + ", " + fmt(p.z) + ")"; }

bool isBridge(T t) { return t == T::leftTurnBridge || t == T::rightTurnBridge; }

// A floor item's top height and whether (x, z) lies on its top.
bool covers(const LevelItemRecord& r, eg::Vec3 p) {
  // Brings the point into the item's own frame, unscaled, so a turned floor can be tested against
  // plain extents. For a floor with scale.x 8, local x may reach 4.01 to either side.
  const eg::Vec3 local = glm::inverse(eg::fromEuler(r.rotation)) * (p - r.position);
  switch (r.type) {
    case T::floor:
      return std::abs(local.y) < kHeightTolerance && std::abs(local.x) <= r.scale.x / 2 + kEdgeTolerance &&
             std::abs(local.z) <= r.scale.z / 2 + kEdgeTolerance;
    case T::cylinderFloor:
    case T::circularFloor:
      // Here scale.x is the full diameter, whereas for the bridges below it multiplies a fixed
      // radius.
      return std::abs(local.y) < kHeightTolerance && std::hypot(local.x, local.z) <= r.scale.x / 2 + kEdgeTolerance;
    case T::leftTurnBridge:
    case T::rightTurnBridge:
      return std::abs(local.y) < kHeightTolerance &&
             std::hypot(local.x, local.z) <= geo::kBridgeRadius * r.scale.x + kEdgeTolerance;
    default: return false;
  }
}

float angleDifference(float a, float b) {
  const float d = std::fmod(std::abs(eg::wrapDegrees(a) - eg::wrapDegrees(b)), 360.0f);
  // Takes the shorter way round: 350 and 10 differ by 340 at first, which becomes 20.
  return std::min(d, 360.0f - d);
}

}  // namespace

bool onFloor(const std::vector<LevelItemRecord>& items, eg::Vec3 point) {
  // One covering item is enough, so a path may cross from floor to bridge wherever the two meet or
  // overlap.
  for (const auto& r : items)
    if (covers(r, point)) return true;
  return false;
}

GunPath followGunPath(const std::vector<LevelItemRecord>& items, eg::Vec3 start, float heading, eg::Vec3 end) {
  GunPath path;
  path.points.push_back(start);
  // After a turn the gun stands on the bridge's centre, so that bridge would be found again at
  // distance 0 if it were not marked.
  std::vector<bool> used(items.size(), false);
  eg::Vec3 pos = start;

  // Checks the floor under the gun from pos over `distance` along `dir`.
  auto checkFloor = [&](eg::Vec3 dir, float distance) {
    const eg::Vec3 side = glm::cross(eg::kUp, dir) * kGunHalfWidth;
    for (float s = 0; s <= distance + 1e-3f; s += kStep) {
      // The small slack in the loop condition can admit a sample just past the end; the min pulls
      // it back. For a distance of 1.9995, the sample at 2.0 is taken at 1.9995.
      const eg::Vec3 p = pos + dir * std::min(s, distance);
      if (!onFloor(items, p) || !onFloor(items, p + side) || !onFloor(items, p - side)) {
        path.problem = "the gun's path leaves the floor at " + at(p);
        return false;
      }
    }
    return true;
  };

  // Each pass either returns or drives one leg to an unused bridge, and the limit bounds the
  // number of legs.
  for (int guard = 0; guard < 64; ++guard) {
    const eg::Vec3 dir = headingDirection(heading);
    // The nearest unused bridge whose centre lies on the line ahead.
    int next = -1;
    float nextAlong = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (used[i] || !isBridge(items[i].type)) continue;
      const eg::Vec3 rel = items[i].position - pos;
      const float along = glm::dot(rel, dir);
      // What remains after removing the forward and vertical parts is the sideways distance, so a
      // difference in height does not count here. An offset of (0.03, 0, 20) seen along +z gives
      // 20 along and 0.03 lateral, which is on the line.
      const float lateral = glm::length(rel - dir * along - eg::Vec3{0, rel.y, 0});
      if (along > -1e-3f && lateral < kOnLine && (next < 0 || along < nextAlong)) {
        next = static_cast<int>(i);
        nextAlong = along;
      }
    }
    const eg::Vec3 toEnd = end - pos;
    const float endAlong = glm::dot(toEnd, dir);
    const float endLateral = glm::length(toEnd - dir * endAlong - eg::Vec3{0, toEnd.y, 0});
    const bool endAhead = endAlong > -1e-3f && endLateral < kOnLine;

    // A bridge at the same spot as the end marker goes first. The next pass then finds the end at
    // distance 0, and the heading reported includes that bridge's turn.
    if (endAhead && (next < 0 || endAlong < nextAlong - 1e-3f)) {
      if (!checkFloor(dir, endAlong)) return path;
      path.length += endAlong;
      path.points.push_back(end);
      path.endHeading = eg::wrapDegrees(heading);
      return path;
    }
    if (next < 0) {
      path.problem = "the end marker " + at(end) + " is not on the gun's path (heading " +
                     fmt(eg::wrapDegrees(heading)) + " from " + at(pos) + ")";
      return path;
    }
    if (!checkFloor(dir, nextAlong)) return path;
    used[next] = true;
    path.length += nextAlong;
    // checkFloor reads `pos` by reference, so it may move only after the leg has been checked.
    // Taking the bridge's own centre keeps small sideways offsets from adding up over several
    // legs.
    pos = items[next].position;
    // The signs must match SnippetLayout::turn(), where left lowers the heading.
    const float turn = items[next].type == T::leftTurnBridge ? -geo::kTurnDegrees : geo::kTurnDegrees;
    path.turns.push_back(turn);
    path.points.push_back(pos);
    heading += turn;
  }
  path.problem = "the gun's path goes round in circles";
  return path;
}

std::vector<std::string> validateSnippetText(std::string_view text) {
  std::vector<std::string> problems;
  const RecordRead read = readLevelItemRecords(text, RecordKeepRule::snippet);
  if (read.shortRecords > 0)
    problems.push_back(std::to_string(read.shortRecords) + " record(s) have fewer than 20 fields");

  const LevelItemRecord* startMarker = nullptr;
  const LevelItemRecord* endMarker = nullptr;
  // The marker pointers refer into read.records, which stays unchanged to the end of the function.
  // When a marker occurs twice, the later record is used.
  for (const auto& r : read.records) {
    if (!isKnownLevelItemType(r.type)) {
      problems.push_back("unknown item type " + std::to_string(static_cast<int>(r.type)));
    } else if (r.type == T::snippetStart) {
      startMarker = &r;
    } else if (r.type == T::snippetEnd) {
      endMarker = &r;
    }
    if (isBlockShape(r.type)) {
      // Positions are block centres and block() scales evenly, so scale.x also serves for the
      // height. An extent of 2 at scale 1.5 and y 1.5 has its bottom at 0.
      const float bottom = r.position.y - blockExtent(r.type).y * r.scale.x / 2;
      if (bottom < -0.01f) problems.push_back("a block sinks into the floor at " + at(r.position));
    }
  }
  if (!startMarker) problems.push_back("no snippetStart marker");
  if (!endMarker) problems.push_back("no snippetEnd marker");
  if (!startMarker || !endMarker) return problems;

  // The walk starts at the origin and not at the start marker, whose z is shifted to encode the
  // path length.
  const GunPath path = followGunPath(read.records, eg::Vec3{0}, 0, endMarker->position);
  if (!path.problem.empty()) {
    problems.push_back(path.problem);
    return problems;
  }
  if (angleDifference(path.endHeading, endMarker->rotation.y) > 0.01f)
    problems.push_back("the end marker turns to " + fmt(endMarker->rotation.y) + " but the path arrives heading " +
                       fmt(path.endHeading));
  // Headings of 0, 55 and 305 pass, the last being a single left turn. A right and a left turn
  // cancel out, but two right turns give 110 and are reported.
  if (angleDifference(path.endHeading, 0) > 0.01f && angleDifference(path.endHeading, geo::kTurnDegrees) > 0.01f &&
      angleDifference(path.endHeading, -geo::kTurnDegrees) > 0.01f)
    problems.push_back("the snippet turns by " + fmt(path.endHeading) + " degrees in all; at most one turn may remain");
  // This undoes the encoding of finish(): an end z of 25.74 and a start z of -4.26 give a length
  // of 30.
  const float markerLength = endMarker->position.z - startMarker->position.z;
  if (std::abs(markerLength - path.length) > 0.05f)
    problems.push_back("the markers give a length of " + fmt(markerLength) + " but the path is " + fmt(path.length) +
                       " long");
  for (const auto& r : read.records) {
    if (!isBridge(r.type)) continue;
    bool met = false;
    // The path's points include each bridge centre it turned at, so a bridge with no point close
    // by was never driven over.
    for (const eg::Vec3& p : path.points) met |= glm::length(p - r.position) < kOnLine;
    if (!met) problems.push_back("a turn bridge at " + at(r.position) + " is off the gun's path");
  }
  return problems;
}

int validateSnippetSet(const std::filesystem::path& assetsRoot) {
  int failed = 0;
  for (int number : allSnippetNumbers()) {
    const auto file = assetsRoot / "ShooterSnippets" / (std::to_string(number) + ".txt");
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> problems;
    if (!in) {
      // A file that cannot be opened counts as a problem of its snippet, and the run goes on with
      // the next number.
      problems.push_back("missing file " + file.string());
    } else {
      std::stringstream text;
      text << in.rdbuf();
      problems = validateSnippetText(text.str());
    }
    for (const auto& p : problems) std::printf("snippet %d: %s\n", number, p.c_str());
    // Adds 1 per snippet, however many problems it has.
    failed += !problems.empty();
  }
  std::printf("%d snippet(s) checked, %d with problems\n", static_cast<int>(allSnippetNumbers().size()), failed);
  return failed;
}

}  // namespace tools
