// The snippet set. Each series has its own character:
//   0            the runway every level starts on
//   1001-1097    difficulty 1: few, low stacks with wide gaps; teaches aim
//   2001-2036    difficulty 2: taller towers, walls across the track, moving
//                boxes, bombs and the first enemy guns, tighter spacing
//   3001-3023    difficulty 3: everything at once, close together
//   10001-10004  pre-ending: a crescendo of big set pieces before the finish
//   11001-11005  bridges: a section that ends in a 55 degree turn
//   12001-12007  triple shot: dense walls worth three barrels
//   13001-13005  whole levels ending in a boss arena
// Structures are built from the shapes' real sizes with small gaps, so
// every stack stands as placed; towers keep apart so a hit wakes only one.
#include "snippet_designs.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "content/level_geometry.h"

namespace tools {
namespace {

namespace geo = content::geometry;
using T = LevelItemType;
using L = SnippetLayout;

constexpr float kGap = 0.02f;  // between blocks, so none starts inside another
constexpr float kHalfTrack = geo::kTrackWidth / 2;
// Shots fly at the muzzle's height: a block lying lower than about a unit
// in the lane cannot be shot away, and the gun cannot steer round it. Pieces
// that lie that low however they fall (flat squares, disks, rods, rings,
// domes) therefore stand only on ledges beside the track, where whatever
// falls lands clear of the lane or drops off the edge.
// Structures stand on the ledge's outer part, so even a toppled tower's
// pieces mostly land short of the gun's lane.
constexpr float kLedgeWidth = 5;
constexpr float kLedgeCentre = geo::kTrackWidth / 2 + kLedgeWidth / 2;
constexpr float kLedgeBuild = geo::kTrackWidth / 2 + kLedgeWidth * 0.7f;

// ================================================================ ledges

// A floor beside the track on side `side` (-1 or +1), kLedgeWidth wide, reaching
// `halfDepth` either way along the track from v.
void ledge(L& l, float side, float v, float halfDepth) {
  l.addFloor(side * kLedgeCentre, v - halfDepth, v + halfDepth, kLedgeWidth);
}

// A low kerb along the track edge beside a ledge: rods and flat pieces
// rolling off a toppled structure stop short of the lane.
void kerb(L& l, float side, float v, float halfDepth) {
  auto& k = l.place(T::bgWall, side * (kHalfTrack + 0.15f), 0, v, 0, {0.3f, 0.35f, 2 * halfDepth});
  k.color = {0.95f, 0.95f, 0.95f, 1};
}

// A ledge with a kerb for one structure; returns the u to build it at.
float onLedge(L& l, float side, float v, float halfDepth = 2.5f) {
  ledge(l, side, v, halfDepth);
  kerb(l, side, v, halfDepth);
  return side * kLedgeBuild;
}

// ================================================================ structures
// Each places its blocks around (u, v) and returns its depth along the track.

float column(L& l, T shape, float u, float v, int count, float scale = 1) {
  float top = 0;
  for (int i = 0; i < count; ++i) top = l.block(shape, u, v, top + (i ? kGap : 0), scale);
  return blockExtent(shape).z * scale;
}

// Cubes in rows across the track, each row one shorter and half a cube in.
float cubePyramid(L& l, float u, float v, int base, float scale = 1) {
  const float step = scale + kGap;
  float y = 0;
  for (int row = 0; row < base; ++row) {
    const int n = base - row;
    for (int i = 0; i < n; ++i) l.block(T::cube, u + (i - (n - 1) / 2.0f) * step, v, y, scale);
    y += scale + kGap;
  }
  return scale;
}

// Bricks across the whole track, staggered row over row.
float brickWall(L& l, float v, int rows, T brick = T::rectancle) {
  const float w = blockExtent(brick).x + kGap;
  const float h = blockExtent(brick).y + kGap;
  for (int row = 0; row < rows; ++row) {
    const float y = row * h;
    if (row % 2 == 0) {
      for (int i = -1; i <= 1; ++i) l.block(brick, i * w, v, y);
    } else {
      l.block(brick, -w / 2, v, y);
      l.block(brick, w / 2, v, y);
      l.block(T::cube, -(w + 0.5f + kGap), v, y);
      l.block(T::cube, w + 0.5f + kGap, v, y);
    }
  }
  return 1;
}

// Where a jenga tower stands beside the lane: its planks clear the gun's
// lane, so it falls only when knocked; its outer half rests on a ledge.
constexpr float kJengaBeside = 3.4f;

// Three planks a layer, each layer turned a quarter.
float jengaTower(L& l, float u, float v, int layers) {
  // Off the track's middle the tower stands on a ledge of its own.
  if (std::abs(u) > 1) ledge(l, u > 0 ? 1.0f : -1.0f, v, 2);
  const float pitch = geo::kJengaSize.z + kGap;
  float y = 0;
  for (int layer = 0; layer < layers; ++layer) {
    for (int i = -1; i <= 1; ++i) {
      if (layer % 2 == 0) l.block(T::jengaBlock, u, v + i * pitch, y);
      else l.block(T::jengaBlock, u + i * pitch, v, y, 1, 90);
    }
    y += geo::kJengaSize.y + kGap;
  }
  return geo::kJengaSize.x;
}

// Storeys of four rods under a flat square, a cone on top.
float tieredTower(L& l, float u, float v, int tiers, T crown = T::cone) {
  const float corner = geo::kFlatSquareSize.x / 2 - geo::kRodSize.x / 2 - 0.05f;
  float y = 0;
  for (int t = 0; t < tiers; ++t) {
    for (float du : {-corner, corner})
      for (float dv : {-corner, corner}) l.block(T::rod, u + du, v + dv, y);
    y += geo::kRodSize.y + kGap;
    y = l.block(T::flatSquare, u, v, y) + kGap;
  }
  l.block(crown, u, v, y);
  return geo::kFlatSquareSize.z;
}

// Rings stacked flat, a dome to close them.
float ringStack(L& l, float u, float v, int rings) {
  float y = 0;
  for (int i = 0; i < rings; ++i) y = l.block(T::torus, u, v, y) + kGap;
  l.block(T::dome, u, v, y);
  return geo::kTorusSize.z;
}

// Disks and cylinders in turn, a pyramid on top.
float diskPillar(L& l, float u, float v, int levels) {
  float y = 0;
  for (int i = 0; i < levels; ++i) {
    y = l.block(T::disk, u, v, y) + kGap;
    y = l.block(T::cylinder, u, v, y) + kGap;
  }
  l.block(T::pyramid, u, v, y);
  return geo::kDiskSize.z;
}

// A tall cylinder pillar capped by a flat square and a dome.
float capPillar(L& l, float u, float v) {
  float y = l.block(T::cylinderTall, u, v) + kGap;
  y = l.block(T::flatSquare, u, v, y) + kGap;
  l.block(T::dome, u, v, y);
  return geo::kFlatSquareSize.z;
}

// A gate's depth becomes its height once it falls flat: just over the muzzle.
constexpr float kArchGateScale = 1.7f;
constexpr float kArchGateDepth = geo::kArchSize.z * kArchGateScale;

// A gate across the centre line, cubes on its lintel. Built large enough
// that a toppled gate still lies taller than the muzzle; keystones
// would lie too low to shoot once they fall, cubes never do.
float archGate(L& l, float u, float v, int crown) {
  const float y = l.block(T::arch, u, v, 0, kArchGateScale) + kGap;
  const float pitch = geo::kCubeSize.x + 0.1f;
  for (int i = 0; i < crown; ++i) l.block(T::cube, u + (i - (crown - 1) / 2.0f) * pitch, v, y);
  return kArchGateDepth;
}

// Long planks across the track, two side by side, rows stacked.
float plankFence(L& l, float v, int rows) {
  const float half = geo::kLongJengaSize.x / 2 + kGap / 2;
  float y = 0;
  for (int r = 0; r < rows; ++r) {
    l.block(T::longJenga, -half, v, y);
    y = l.block(T::longJenga, half, v, y) + kGap;
  }
  return geo::kLongJengaSize.z;
}

// A fence of standing rods along one edge of the track, long ones at the ends.
float rodRow(L& l, float u, float v, int count) {
  constexpr float pitch = 0.9f;
  for (int i = 0; i < count; ++i) l.block(i == 0 || i == count - 1 ? T::rodLong : T::rod, u, v + i * pitch);
  return pitch * (count - 1) + geo::kRodSize.z;
}

// Small pieces scattered along one edge: easy targets that teach aiming.
float sideGarden(L& l, float side, float v, int count) {
  const std::vector<T> shapes{T::cone, T::pyramid, T::cylinder, T::cube};
  for (int i = 0; i < count; ++i) l.block(l.pickOne(shapes), side * l.range(2.0f, 3.0f), v + i * 1.6f);
  return count * 1.6f;
}

// A row of cubes across the lane with room to the sides.
float cubeRow(L& l, float v, int count, float scale = 1) {
  const float step = scale + 0.6f;
  for (int i = 0; i < count; ++i) l.block(T::cube, (i - (count - 1) / 2.0f) * step, v, 0, scale);
  return scale;
}

// ================================================================ other items

void lootBox(L& l, float u, float v, int hitCoins = 8, int burst = 7) {
  auto& it = l.place(T::lootBox, u, 0, v, 180);
  it.intParam1 = hitCoins;
  it.intParam2 = burst;
}

void bomb(L& l, float u, float v, float power = 0) { l.place(T::bomb, u, 0, v).floatParam1 = power; }

// Points at the lane `lead` units in front of itself, so its shots cross
// the gun's path: the player has to take it out first.
void enemyGun(L& l, float u, float v, float bulletSpeed, int framesBetweenShots, float lead = 30) {
  const float yaw = std::atan2(-u, -lead) * 180.0f / 3.14159265f;
  auto& it = l.place(T::enemyGun, u, 0, v, yaw);
  it.floatParam1 = bulletSpeed;
  it.intParam1 = framesBetweenShots;
}

// Pushes along its own forward axis once the gun comes near, then vanishes.
void movingBox(L& l, float u, float v, float yaw, float speed, int frames, eg::Vec3 size = eg::Vec3{1}) {
  auto& it = l.place(T::movingBoxCollider, u, size.y / 2, v, yaw, size);
  it.floatParam1 = speed;
  it.intParam1 = frames;
}

void sideCannons(L& l, float v) { l.place(T::sideCannonsPowerup, 0, 0, v); }

// Support pylons under the floor: they give the track depth from the camera.
void pylons(L& l, float from, float to, float every = 24) {
  for (float v = from; v < to; v += every) {
    auto& p = l.place(T::bgCylinderFloor, 0, -geo::kFloorThickness, v, 0, {2.4f, 30, 2.4f});
    p.color = {0.42f, 0.45f, 0.5f, 1};
  }
}

// ================================================================ difficulty menus
// One structure at v; returns its depth. `side` is -1 or +1.

struct Menu {
  std::vector<std::pair<float, std::function<float(L&, float, float)>>> entries;
  float pick(L& l, float v) {
    float total = 0;
    for (auto& e : entries) total += e.first;
    float r = l.range(0.0f, total);
    const float side = l.chance(0.5f) ? -1.0f : 1.0f;
    for (auto& e : entries) {
      if ((r -= e.first) <= 0) return e.second(l, v, side);
    }
    return entries.back().second(l, v, side);
  }
};

Menu difficultyOne() {
  return {{
      {3, [](L& l, float v, float) { return column(l, T::cube, 0, v, l.range(1, 3)); }},
      {2,
       [](L& l, float v, float s) {
         return column(l, l.pickOne<T>({T::cube, T::cylinder}), s * 2.2f, v, l.range(2, 4));
       }},
      {2, [](L& l, float v, float) { return cubePyramid(l, 0, v, 3); }},
      {2, [](L& l, float v, float s) { return sideGarden(l, s, v, l.range(2, 4)); }},
      {2, [](L& l, float v, float) { return cubeRow(l, v, 3); }},
      {1, [](L& l, float v, float s) { return ringStack(l, onLedge(l, s, v), v, 2); }},
      {1, [](L& l, float v, float s) { return diskPillar(l, onLedge(l, s, v), v, 1); }},
      {1,
       [](L& l, float v, float s) {
         lootBox(l, s * 2.2f, v);
         return column(l, T::cube, -s * 0.8f, v, 1);
       }},
      {1, [](L& l, float v, float) { return archGate(l, 0, v, 0); }},
      {1,
       [](L& l, float v, float) {
         cubePyramid(l, 0, v, 3);
         bomb(l, 0, v - 1.6f);
         return 2.6f;
       }},
  }};
}

Menu difficultyTwo() {
  return {{
      {3, [](L& l, float v, float) { return brickWall(l, v, l.range(1, 3)); }},
      {2, [](L& l, float v, float s) { return jengaTower(l, s * kJengaBeside, v, l.range(4, 7)); }},
      {2, [](L& l, float v, float s) { return tieredTower(l, onLedge(l, s, v), v, l.range(2, 4)); }},
      {2, [](L& l, float v, float) { return cubePyramid(l, 0, v, l.range(4, 6)); }},
      {2, [](L& l, float v, float s) { return column(l, T::cube, s * l.range(0.0f, 1.5f), v, l.range(3, 6)); }},
      {1, [](L& l, float v, float) { return plankFence(l, v, 2); }},
      {1,
       [](L& l, float v, float s) {
         rodRow(l, onLedge(l, s, v + 1.5f, 3), v, 4);
         return column(l, T::cube, -s * 0.5f, v + 1.5f, 2);
       }},
      {1,
       [](L& l, float v, float s) {
         // A stack on a ledge beside the track, swept into the lane.
         ledge(l, s, v, 2);
         column(l, T::cube, s * (kHalfTrack + 1.1f), v, 3);
         movingBox(l, s * (kHalfTrack + 2.8f), v, s > 0 ? 270.0f : 90.0f, 6, 60, {1.6f, 3, 1});
         return 2.0f;
       }},
      {1,
       [](L& l, float v, float s) {
         jengaTower(l, s * kJengaBeside, v, 4);
         bomb(l, -s * 0.4f, v);
         return geo::kJengaSize.x;
       }},
      {1,
       [](L& l, float v, float s) {
         enemyGun(l, s * 2.6f, v, 18, 110);
         column(l, T::cube, -s * 0.6f, v - 3, 2);
         return 3.5f;
       }},
      {1,
       [](L& l, float v, float s) {
         lootBox(l, s * 2.3f, v, 8, 9);
         return capPillar(l, onLedge(l, -s, v), v);
       }},
      {1, [](L& l, float v, float) { return archGate(l, 0, v, 2); }},
      {1,
       [](L& l, float v, float) {
         // Three barrels for the wall just behind the pickup.
         sideCannons(l, v);
         return 10 + brickWall(l, v + 10, 3);
       }},
  }};
}

Menu difficultyThree() {
  return {{
      {3, [](L& l, float v, float) { return brickWall(l, v, l.range(2, 4)); }},
      {2, [](L& l, float v, float s) { return jengaTower(l, s * kJengaBeside, v, l.range(6, 9)); }},
      {2,
       [](L& l, float v, float s) {
         tieredTower(l, onLedge(l, s, v), v, l.range(3, 5));
         return tieredTower(l, onLedge(l, -s, v + 3), v + 3, 2, T::dome) + 3;
       }},
      {2, [](L& l, float v, float) { return cubePyramid(l, 0, v, l.range(4, 6)); }},
      {2, [](L& l, float v, float) { return plankFence(l, v, l.range(2, 4)); }},
      {1,
       [](L& l, float v, float s) {
         enemyGun(l, s * 2.6f, v, 22, 90);
         enemyGun(l, -s * 2.6f, v + 6, 22, 90);
         return 6.0f;
       }},
      {2,
       [](L& l, float v, float s) {
         // Full-size cubes: once swept into the lane they still stand tall enough to shoot.
         ledge(l, s, v, 3);
         cubePyramid(l, s * (kHalfTrack + 1.9f), v, 3);
         movingBox(l, s * (kHalfTrack + 3.9f), v, s > 0 ? 270.0f : 90.0f, 5, 70, {2.4f, 2.4f, 1});
         return 2.0f;
       }},
      {2,
       [](L& l, float v, float) {
         // Boxes coming down the lane, pushing a row of cubes at the gun.
         cubeRow(l, v, 3);
         movingBox(l, 0, v + 2.5f, 180, 4, 90, {5.5f, 1, 1});
         return 3.0f;
       }},
      {1,
       [](L& l, float v, float s) {
         cubePyramid(l, 0, v, 5);
         bomb(l, s * 1.2f, v - 1.6f, 8000);
         return 2.6f;
       }},
      {1,
       [](L& l, float v, float) {
         // Two gates one behind the other: the lane runs through both.
         archGate(l, 0, v, 2);
         archGate(l, 0, v + 4, 3);
         return 4 + kArchGateDepth;
       }},
      {1,
       [](L& l, float v, float s) {
         ringStack(l, onLedge(l, s, v), v, 4);
         return diskPillar(l, onLedge(l, -s, v), v, 2);
       }},
      {1,
       [](L& l, float v, float) {
         sideCannons(l, v);
         brickWall(l, v + 9, 4);
         return 11 + plankFence(l, v + 11, 3);
       }},
  }};
}

// ================================================================ series

struct SeriesStyle {
  float entry;  // clear run before the first structure
  float minGap, maxGap;
  int structures;  // how many, before the snippet ends
  float exit;      // clear run after the last
};

// Lays structures from the menu along the current straight from `from`;
// returns where the last one ends.
float layStructures(L& l, Menu& menu, const SeriesStyle& style, float from, int count) {
  float v = from;
  for (int i = 0; i < count; ++i) {
    v += menu.pick(l, v);
    if (i + 1 < count) v += l.range(style.minGap, style.maxGap);
  }
  return v;
}

// A section with an S-bend: a straight, a diagonal, and back to the
// original heading shifted sideways.
float sBend(L& l, Menu& menu, const SeriesStyle& style, float at, Turn first) {
  const Turn second = first == Turn::left ? Turn::right : Turn::left;
  l.turn(at, first);
  const float diagonal = l.range(16.0f, 22.0f);
  layStructures(l, menu, style, diagonal / 2 - 0.5f, 1);
  l.turn(diagonal, second);
  return 0;
}

std::vector<PlacedItem> difficultySnippet(int number, int difficulty, int indexInPool, int poolSize) {
  L l(static_cast<uint32_t>(number) * 2654435761u);
  Menu menu = difficulty == 1 ? difficultyOne() : difficulty == 2 ? difficultyTwo() : difficultyThree();
  const float t = poolSize > 1 ? static_cast<float>(indexInPool) / (poolSize - 1) : 0;
  const int later = t > 0.5f;  // the second half of each pool presses a little harder
  // The harder series open with a longer clear run: such a snippet may come
  // straight after the runway, while the gun cannot fire yet.
  const SeriesStyle style = difficulty == 1   ? SeriesStyle{14, 9, 12, 5 + later, 10}
                            : difficulty == 2 ? SeriesStyle{20, 7, 9, 6 + later, 9}
                                              : SeriesStyle{22, 6, 7, 8 + later, 8};

  float v = style.entry;
  // One snippet in four bends the track and straightens it again.
  if (number % 4 == 3) {
    v = layStructures(l, menu, style, v, 1) + style.minGap;
    sBend(l, menu, style, v, (number / 4) % 2 ? Turn::left : Turn::right);
    v = style.entry;
    v = layStructures(l, menu, style, v, std::max(1, style.structures - 2));
  } else {
    v = layStructures(l, menu, style, v, style.structures);
  }
  const float end = v + style.exit;
  pylons(l, 6, end);
  return l.finish(end);
}

// ---- hand-made: the first level teaches shooting, turns and loot.

std::vector<PlacedItem> startRunway() {
  L l(0);
  l.addFloor(0, -24, 0, geo::kTrackWidth);  // behind the gun, under the camera
  pylons(l, -18, 48);
  // Two posts frame the start: nothing to shoot yet.
  for (float s : {-1.0f, 1.0f}) {
    auto& post = l.place(T::bgWall, s * (kHalfTrack + 0.6f), 0, 8, 0, {0.4f, 2.5f, 0.4f});
    post.color = {0.95f, 0.95f, 0.95f, 1};
  }
  return l.finish(48);
}

std::vector<PlacedItem> firstLesson() {  // 1066: one block in the way, then a few
  L l(1066);
  column(l, T::cube, 0, 22, 1);
  sideGarden(l, 1, 34, 2);
  column(l, T::cube, -0.8f, 46, 2);
  lootBox(l, 2.3f, 52, 8, 7);
  pylons(l, 6, 62);
  return l.finish(62);
}

std::vector<PlacedItem> firstBend() {  // 1065: the track bends, blocks on the way
  L l(1065);
  cubeRow(l, 18, 2);
  l.turn(30, Turn::left);
  column(l, T::cylinder, 0.4f, 10, 2);
  l.turn(20, Turn::right);
  cubePyramid(l, 0, 14, 3);
  sideGarden(l, -1, 24, 3);
  pylons(l, 6, 30);
  return l.finish(34);
}

std::vector<PlacedItem> firstFinale() {  // 1070: a pyramid with a bomb in front
  L l(1070);
  ringStack(l, onLedge(l, -1, 14), 14, 2);
  cubePyramid(l, 0, 28, 4);
  bomb(l, 0, 26.2f);
  lootBox(l, 2.4f, 40, 8, 7);
  column(l, T::cube, -1.2f, 44, 2);
  pylons(l, 6, 54);
  return l.finish(54);
}

std::vector<PlacedItem> preEnding(int number) {
  L l(static_cast<uint32_t>(number));
  switch (number) {
    case 10001:  // towers flank a gate; coins either side
      tieredTower(l, onLedge(l, -1, 14), 14, 3);
      tieredTower(l, onLedge(l, 1, 14), 14, 3);
      archGate(l, 0, 26, 2);
      lootBox(l, -2.4f, 34);
      lootBox(l, 2.4f, 34);
      brickWall(l, 44, 2);
      break;
    case 10002:  // a grand pyramid with a bomb at its foot
      cubePyramid(l, 0, 16, 6);
      bomb(l, 0, 14.2f, 9000);
      column(l, T::cylinderTall, -2.6f, 26, 1);
      column(l, T::cylinderTall, 2.6f, 26, 1);
      plankFence(l, 36, 3);
      lootBox(l, 0, 44, 10, 9);
      break;
    case 10003:  // twin jenga towers and a fence
      jengaTower(l, -kJengaBeside, 14, 8);
      jengaTower(l, kJengaBeside, 24, 8);
      bomb(l, 0, 19);
      plankFence(l, 34, 2);
      ringStack(l, onLedge(l, -1, 42), 42, 3);
      ringStack(l, onLedge(l, 1, 42), 42, 3);
      break;
    default:  // 10004: a colonnade down both edges, a wall to finish
      // A ledge down each side carries the colonnade.
      for (float side : {-1.0f, 1.0f}) {
        ledge(l, side, 24, 16);
        kerb(l, side, 24, 16);
      }
      for (int i = 0; i < 3; ++i) {
        tieredTower(l, -kLedgeBuild, 12 + i * 9.0f, 2 + i % 2);
        capPillar(l, kLedgeBuild, 16 + i * 9.0f);
      }
      cubeRow(l, 22, 2);
      brickWall(l, 44, 3);
      lootBox(l, 0, 50);
      break;
  }
  pylons(l, 6, 56);
  return l.finish(56);
}

std::vector<PlacedItem> bridgeSnippet(int number) {
  L l(static_cast<uint32_t>(number));
  Menu menu = number <= 11002 ? difficultyOne() : difficultyTwo();
  const SeriesStyle style{12, 9, 12, 3, 0};
  const float end = layStructures(l, menu, style, style.entry, style.structures) + 14;
  // Decorated approach: rings either side of the bridge.
  for (float s : {-1.0f, 1.0f}) {
    auto& ring = l.place(T::ringWall, s * (geo::kBridgeRadius + 1.5f), 0, end, 0, {1.6f, 1.2f, 1.6f});
    ring.color = {1, 1, 1, 1};
  }
  pylons(l, 6, end - 6);
  const Turn turn = (number == 11001 || number == 11004 || number == 11005) ? Turn::left : Turn::right;
  l.turn(end, turn);
  return l.finish(0);
}

std::vector<PlacedItem> tripleShotSnippet(int number) {
  L l(static_cast<uint32_t>(number));
  const int k = number - 12000;
  if (k % 2 == 1) sideCannons(l, 10);
  float v = 24;
  const int walls = 3 + (k > 4);
  for (int w = 0; w < walls; ++w) {
    switch ((w + k) % 4) {
      case 0: brickWall(l, v, 4); break;
      case 1: plankFence(l, v, 4); break;
      case 2:
        brickWall(l, v, 3, T::rectancle);
        column(l, T::cube, 0, v + 1.6f, 4);
        break;
      default: cubePyramid(l, 0, v, 7, 0.95f); break;
    }
    if ((w + k) % 3 == 0) bomb(l, l.chance(0.5f) ? -2.6f : 2.6f, v - 1.8f);
    v += 9;
  }
  pylons(l, 6, v + 6);
  return l.finish(v + 6);
}

// A whole level: sections and two S-bends that cancel out, so the arena
// lies on the world's centre line heading forward, where the boss moves.
std::vector<PlacedItem> bossLevel(int number) {
  L l(static_cast<uint32_t>(number));
  const int k = number - 13000;
  Menu early = difficultyOne();
  Menu late = k <= 2 ? difficultyTwo() : difficultyThree();
  const SeriesStyle style{12, 9, 12, 0, 0};

  float v = layStructures(l, early, style, 14, 3) + 12;
  l.turn(v, Turn::left);
  const float diagonal = 22;
  layStructures(l, early, style, 10, 1);
  l.turn(diagonal, Turn::right);
  v = layStructures(l, late, style, 12, 3) + 12;
  l.turn(v, Turn::right);
  layStructures(l, late, style, 10, 1);
  l.turn(diagonal, Turn::left);
  v = layStructures(l, late, style, 12, 2 + k / 3) + 14;

  // The arena: wide, clear, columns and coins at its edges. The boss backs
  // away as fast as the gun drives (12 a second), so the arena is as long
  // as the fight may last: to the barrage that ends an overlong one, or a
  // minute for a boss without one, and a margin.
  const int behaviours[] = {1, 3, 5, 7, 9};
  const float fightLimits[] = {60, 60, 60, 90, 75};
  const float arena = v, arenaLength = 60 + 12 * (fightLimits[k - 1] + 6);
  // Wide enough that the walker swaying across it never reaches the columns.
  constexpr float kArenaWidth = 22, kColumnsAt = 10;
  // In pieces no longer than a plain arena: ray tests lose their way on one huge box.
  constexpr float kFloorPiece = 210;
  for (float from = arena; from < arena + arenaLength; from += kFloorPiece)
    l.addFloor(0, from, std::min(from + kFloorPiece, arena + arenaLength), kArenaWidth);
  // Plain columns: over an arena this long, some capped pillar would
  // always shed its cap while the level settles.
  for (float a = arena + 20; a + 15 < arena + arenaLength - 5; a += 30) {
    l.block(T::cylinderTall, -kColumnsAt, a);
    l.block(T::cylinderTall, kColumnsAt, a + 15);
  }
  lootBox(l, -5, arena + 10, 8, 9);
  lootBox(l, 5, arena + 10, 8, 9);
  auto& boss = l.place(T::boss1, 0, 0, arena + 45, 180);
  boss.intParam1 = behaviours[k - 1];
  const eg::Color bodies[] = {{0.3f, 0.35f, 0.45f, 1},
                              {0.45f, 0.2f, 0.2f, 1},
                              {0.2f, 0.4f, 0.3f, 1},
                              {0.35f, 0.25f, 0.45f, 1},
                              {0.15f, 0.15f, 0.18f, 1}};
  boss.color = bodies[k - 1];
  pylons(l, 6, arena + arenaLength);
  return l.finish(arena + arenaLength);
}

}  // namespace

std::vector<int> allSnippetNumbers() {
  std::vector<int> numbers{0};
  for (int i = 1001; i <= 1097; ++i) numbers.push_back(i);
  for (int i = 2001; i <= 2036; ++i) numbers.push_back(i);
  for (int i = 3001; i <= 3023; ++i) numbers.push_back(i);
  for (int i = 10001; i <= 10004; ++i) numbers.push_back(i);
  for (int i = 11001; i <= 11005; ++i) numbers.push_back(i);
  for (int i = 12001; i <= 12007; ++i) numbers.push_back(i);
  for (int i = 13001; i <= 13005; ++i) numbers.push_back(i);
  return numbers;
}

std::vector<PlacedItem> designSnippet(int number) {
  if (number == 0) return startRunway();
  if (number == 1065) return firstBend();
  if (number == 1066) return firstLesson();
  if (number == 1070) return firstFinale();
  if (number >= 1001 && number <= 1097) return difficultySnippet(number, 1, number - 1001, 97);
  if (number >= 2001 && number <= 2036) return difficultySnippet(number, 2, number - 2001, 36);
  if (number >= 3001 && number <= 3023) return difficultySnippet(number, 3, number - 3001, 23);
  if (number >= 10001 && number <= 10004) return preEnding(number);
  if (number >= 11001 && number <= 11005) return bridgeSnippet(number);
  if (number >= 12001 && number <= 12007) return tripleShotSnippet(number);
  if (number >= 13001 && number <= 13005) return bossLevel(number);
  return {};
}

}  // namespace tools
