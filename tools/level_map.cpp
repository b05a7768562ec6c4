// The level map: a small software rasteriser looking straight down, so the
// picture shows exactly the meshes the assembly created.
#include "level_map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "actors/block.h"
#include "content/level_geometry.h"
#include "content/shooter_level.h"
#include "engine/render/mesh_renderer.h"
#include "level/color_scheme.h"
#include "snippet_validator.h"
#include "state/app_state.h"

namespace tools {
namespace {

namespace geo = content::geometry;

// Pixels and depth are parallel arrays, both indexed y * width + x, so depth must hold width *
// height entries before the first put. The image is borrowed by reference and must outlive the
// canvas.
struct Canvas {
  eg::Image& image;
  std::vector<float> depth;
  float minX, maxZ, ppu;

  // Row 0 is the far edge (maxZ), so forward along z points up in the picture. With minX -10, maxZ
  // 50 and ppu 8, a point at x -4, z 45 lands on pixel (48, 40).
  eg::Vec2 toPixel(eg::Vec3 p) const { return {(p.x - minX) * ppu, (maxZ - p.z) * ppu}; }

  void put(int x, int y, eg::Color c, float d = std::numeric_limits<float>::infinity()) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    const std::size_t i = static_cast<std::size_t>(y) * image.width + x;
    // The default infinite d means "paint over": the depth test is skipped and the stored depth
    // stays as it was. For a real height, the higher one wins, and on a tie the later write
    // replaces the earlier.
    if (d != std::numeric_limits<float>::infinity()) {
      if (d < depth[i]) return;
      depth[i] = d;
    }
    auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    image.rgba[i * 4 + 0] = byte(c.r);
    image.rgba[i * 4 + 1] = byte(c.g);
    image.rgba[i * 4 + 2] = byte(c.b);
    image.rgba[i * 4 + 3] = 255;
  }

  // A triangle seen from above; the highest surface wins each pixel.
  void triangle(eg::Vec3 a, eg::Vec3 b, eg::Vec3 c, eg::Color color) {
    const eg::Vec2 pa = toPixel(a), pb = toPixel(b), pc = toPixel(c);
    // Twice the signed area in pixels. Dividing the weights by it cancels the sign, so triangles
    // of either winding are filled and no face is culled.
    const float area = (pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x);
    // Walls that stand upright cover no area from above; skipping them also keeps the divisions
    // below away from zero.
    if (std::abs(area) < 1e-6f) return;
    const int x0 = static_cast<int>(std::floor(std::min({pa.x, pb.x, pc.x})));
    const int x1 = static_cast<int>(std::ceil(std::max({pa.x, pb.x, pc.x})));
    const int y0 = static_cast<int>(std::floor(std::min({pa.y, pb.y, pc.y})));
    const int y1 = static_cast<int>(std::ceil(std::max({pa.y, pb.y, pc.y})));
    for (int y = std::max(y0, 0); y <= std::min(y1, image.height - 1); ++y)
      for (int x = std::max(x0, 0); x <= std::min(x1, image.width - 1); ++x) {
        const eg::Vec2 p{x + 0.5f, y + 0.5f};
        // Each weight is the sub-triangle opposite its corner as a share of the whole: 1 at that
        // corner, 0 on the far edge. A negative one puts the pixel's centre outside.
        const float w0 = ((pb.x - p.x) * (pc.y - p.y) - (pb.y - p.y) * (pc.x - p.x)) / area;
        const float w1 = ((pc.x - p.x) * (pa.y - p.y) - (pc.y - p.y) * (pa.x - p.x)) / area;
        const float w2 = 1 - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        // The view has no perspective, so blending the corner heights linearly gives the true
        // height at this pixel, which serves as its depth.
        put(x, y, color, w0 * a.y + w1 * b.y + w2 * c.y);
      }
  }

  void disk(eg::Vec3 centre, float radiusPixels, eg::Color c) {
    const eg::Vec2 p = toPixel(centre);
    const int r = static_cast<int>(std::ceil(radiusPixels));
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if (dx * dx + dy * dy <= radiusPixels * radiusPixels)
          put(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy, c);
  }

  void line(eg::Vec3 from, eg::Vec3 to, float widthPixels, eg::Color c) {
    const eg::Vec2 a = toPixel(from), b = toPixel(to);
    const float length = glm::length(b - a);
    // Two samples per pixel of length leave no gaps. At least one step keeps i / steps defined
    // when both ends coincide.
    const int steps = std::max(1, static_cast<int>(length * 2));
    for (int i = 0; i <= steps; ++i) {
      const eg::Vec2 p = a + (b - a) * (static_cast<float>(i) / steps);
      // Truncated, so a width of 2 gives r = 1 and a stamp 3 pixels square at each sample.
      const int r = static_cast<int>(widthPixels / 2);
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) put(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy, c);
    }
  }
};

// The world-space corners of every visible triangle, with its shaded colour.
template <class F>
void forEachTriangle(const eg::World& world, F&& f) {
  for (const eg::MeshRenderer* r : world.findComponents<eg::MeshRenderer>()) {
    if (!r->node().activeInHierarchy() || !r->mesh()) continue;
    const eg::Mesh& m = *r->mesh();
    const eg::Mat4& w = r->node().worldMatrix();
    const auto& pos = m.positions();
    const auto& col = m.colors();
    const auto& idx = m.indices();
    // Stops before an incomplete last triple, so a trailing index or two is ignored.
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
      const eg::Vec3 a{w * eg::Vec4{pos[idx[i]], 1}}, b{w * eg::Vec4{pos[idx[i + 1]], 1}},
          c{w * eg::Vec4{pos[idx[i + 2]], 1}};
      const eg::Vec3 n = glm::cross(b - a, c - a);
      // The absolute value makes winding irrelevant, and a degenerate triangle counts as upright
      // instead of dividing by zero. Shade then runs from 0.55 for a wall to 1 for a flat top; a
      // 45 degree slope gets about 0.87.
      const float up = glm::length(n) > 0 ? std::abs(n.y) / glm::length(n) : 0;
      eg::Color colour = col.empty() ? eg::Color::white() : col[idx[i]];
      const float shade = 0.55f + 0.45f * up;
      f(a, b, c, eg::Color{colour.r * shade, colour.g * shade, colour.b * shade, 1});
    }
  }
}

// The floor pieces and bridges of the assembled level as records, so the
// gun's path is followed exactly as the validator follows it in a snippet.
std::vector<LevelItemRecord> pathPieces(const eg::World& world) {
  std::vector<LevelItemRecord> out;
  for (const eg::Node* n : world.nodes()) {
    // Only active root nodes count, and the type is chosen by exact node name, so renaming a floor
    // or bridge root drops it from the path.
    if (n->parent() || !n->activeInHierarchy()) continue;
    LevelItemRecord r;
    const std::string& name = n->name();
    if (name == "Floor") r.type = LevelItemType::floor;
    else if (name == "CylinderFloor") r.type = LevelItemType::cylinderFloor;
    else if (name == "CircularFloor") r.type = LevelItemType::circularFloor;
    else if (name == "LeftTurnBridge") r.type = LevelItemType::leftTurnBridge;
    else if (name == "RightTurnBridge") r.type = LevelItemType::rightTurnBridge;
    else continue;
    r.position = n->position();
    r.rotation = n->eulerAngles();
    r.scale = n->lossyScale();
    out.push_back(r);
  }
  return out;
}

struct Symbol {
  // Compared exactly with the names of root nodes.
  const char* root;
  eg::Color color;
  float radius;  // world units
};

constexpr Symbol kSymbols[] = {
    {"Bomb", {0.05f, 0.05f, 0.05f, 1}, 1.1f}, {"EnemyGun", {0.9f, 0.1f, 0.1f, 1}, 1.3f},
    {"LootBox", {1, 0.85f, 0.1f, 1}, 1.1f},   {"SideCannonsPowerup", {0.2f, 0.5f, 1, 1}, 1.2f},
    {"Boss", {0.8f, 0.1f, 0.8f, 1}, 4.5f},    {"MovingBoxCollider", {1, 0.5f, 0, 1}, 0.9f},
};

void drawSymbols(Canvas& canvas, const eg::World& world) {
  for (const eg::Node* n : world.nodes()) {
    if (n->parent() || !n->activeInHierarchy()) continue;
    for (const Symbol& s : kSymbols) {
      if (n->name() != s.root) continue;
      // World units to pixels: at 8 pixels per unit a Bomb's 1.1 becomes 8.8. The white disk, 2
      // pixels larger, is drawn first so that it remains as a rim.
      const float r = s.radius * canvas.ppu;
      canvas.disk(n->position(), r + 2, eg::Color::white());
      canvas.disk(n->position(), r, s.color);
      // Which way it faces: guns and the boss aim, boxes push.
      canvas.line(n->position(), n->position() + n->forward() * (s.radius * 2.2f), 2, s.color);
    }
  }
}

}  // namespace

LevelMap drawLevelMap(eg::World& world, int level) {
  // The level number goes into static state before the level is added, and it stays changed after
  // this call returns.
  AppState::HighestLevelCompleted(level - 1);
  AppState::currentLevelNumber = level;
  ShooterLevelManager& manager = content::addShooterLevel(world);
  world.startPending();  // schemes register, the track assembles, pieces colour themselves

  LevelMap map;
  // Read only after startPending, since that is where the track is assembled.
  map.blocks = ShooterLevelManager::numberOfBlocksInLevel;

  // Bounds of everything at or above the floor, with a margin.
  eg::Vec3 lo{std::numeric_limits<float>::max()}, hi{-std::numeric_limits<float>::max()};
  // First of two passes over the triangles: the image size must be known before anything is drawn.
  // Corners at y -2 or lower are left out, so deep supports don't widen the picture.
  forEachTriangle(world, [&](eg::Vec3 a, eg::Vec3 b, eg::Vec3 c, eg::Color) {
    for (eg::Vec3 p : {a, b, c})
      if (p.y > -2) lo = glm::min(lo, p), hi = glm::max(hi, p);
  });
  // No corner was taken, so the bounds are still inverted. Collapsing them to the origin leaves a
  // 12 by 12 unit map once the margin is added.
  if (lo.x > hi.x) lo = hi = eg::Vec3{0};
  lo -= eg::Vec3{6};
  hi += eg::Vec3{6};
  const float extent = std::max(hi.x - lo.x, hi.z - lo.z);
  // Aims for 3800 pixels on the longer side: an extent of 950 gives 4 per unit, and 475 or less
  // gives the cap of 8. Beyond 3800 units the floor of 1 holds and the image grows instead.
  const float ppu = std::clamp(3800.0f / extent, 1.0f, 8.0f);

  map.image.width = static_cast<int>((hi.x - lo.x) * ppu) + 1;
  map.image.height = static_cast<int>((hi.z - lo.z) * ppu) + 1;
  map.image.rgba.assign(static_cast<std::size_t>(map.image.width) * map.image.height * 4, 0);
  Canvas canvas{map.image,
                std::vector<float>(static_cast<std::size_t>(map.image.width) * map.image.height,
                                   -std::numeric_limits<float>::infinity()),
                lo.x, hi.z, ppu};
  // The lookup comes after startPending because the schemes register there; a level without one
  // gets a plain grey-blue.
  const eg::Color sky = ColorSchemeLoader::schemeForLevel(level) ? ColorSchemeLoader::schemeForLevel(level)->bgColor
                                                                 : eg::Color{0.2f, 0.25f, 0.3f, 1};
  // Painted without a depth, so every entry stays at minus infinity and the first surface over a
  // pixel always shows. Symbols and the path also ignore depth, so they must come after the
  // triangles to stay visible.
  for (int y = 0; y < map.image.height; ++y)
    for (int x = 0; x < map.image.width; ++x) canvas.put(x, y, sky * 0.6f);
  forEachTriangle(world, [&](eg::Vec3 a, eg::Vec3 b, eg::Vec3 c, eg::Color col) { canvas.triangle(a, b, c, col); });
  drawSymbols(canvas, world);

  const GunPath path = followGunPath(pathPieces(world), eg::Vec3{0}, 0, manager.snippetBuildingEndPoint->position());
  map.turns = static_cast<int>(path.turns.size());
  map.pathLength = path.length;
  map.pathProblem = path.problem;
  const eg::Color pathColor = path.problem.empty() ? eg::Color::white() : eg::Color::red();
  // Writing i + 1 < size avoids the unsigned wrap that size - 1 would give for an empty path.
  for (std::size_t i = 0; i + 1 < path.points.size(); ++i)
    canvas.line(path.points[i], path.points[i + 1], 2, pathColor);
  return map;
}

bool writeLevelMap(int level, const std::string& pngPath) {
  eg::World world;
  const LevelMap map = drawLevelMap(world, level);
  std::printf("level %d: %d blocks, %d turns, path %.1f long%s%s\n", level, map.blocks, map.turns, map.pathLength,
              map.pathProblem.empty() ? "" : "; ", map.pathProblem.c_str());
  // The picture is written before the path is judged, so a broken level still leaves an image
  // showing its path in red.
  return map.image.writePng(pngPath) && map.pathProblem.empty();
}

}  // namespace tools
