// Drawing a level's worth of blocks under software rendering (llvmpipe,
// offscreen, 540x960): 500 vertex-coloured blocks of mixed shapes, each with
// its own jittered colours as the game gives them, on a floor, seen from the
// play camera with fog, plus a menu camera with a text line. Reports the
// draw calls and triangles of one frame next to its time.
//
//   SDL_VIDEODRIVER=offscreen build/bench_render_blocks
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/graphics_context.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "fx/mesh_colouring.h"

namespace {

using namespace eg;

constexpr int kWidth = 540, kHeight = 960;

// Stacks of blocks along 120 units of track, three wide, up to five high.
// The play camera sees the stretch ahead of the gun; the overview camera,
// high above, sees every block at once (the worst case).
void buildLevel(World& world, int blocks, bool overview) {
  const std::vector<MeshRef> shapes = {primitives::cube(), primitives::box({1, 0.5f, 2}), primitives::cylinder(),
                                       primitives::cone(), primitives::pyramid(),         primitives::rod(2)};
  Random::seed(42);
  for (int i = 0; i < blocks; ++i) {
    Node& n = world.createNode("Block");
    const int column = i % 3, level = (i / 3) % 5, row = i / 15;
    n.setPosition({static_cast<float>(column) * 1.2f - 1.2f, 0.5f + level, 4.0f + row * 3.6f});
    auto& r = n.add<MeshRenderer>(shapes[i % shapes.size()], Material::defaultLit());
    Tolvane::Util::Utilities::SetMeshColorJittered(r, {0.9f, 0.35f + 0.1f * (i % 4), 0.3f, 1});
  }
  for (int i = 0; i < 12; ++i) {
    Node& floor = world.createNode("Floor");
    floor.setPosition({0, -0.25f, static_cast<float>(i) * 10});
    auto& r = floor.add<MeshRenderer>(primitives::box({4, 0.5f, 10}), Material::defaultLit());
    Tolvane::Util::Utilities::SetMeshColor(r, {0.6f, 0.9f, 0.65f, 1});
  }

  Node& camera = world.createNode("Camera");
  camera.setTag("MainCamera");
  camera.setPosition(overview ? Vec3{0, 115, 62} : Vec3{0, 17.5f, -12.5f});
  camera.setEulerAngles({overview ? 90.0f : 45.0f, 0, 0});
  Camera& main = camera.add<Camera>();
  main.cullingMask = ~layerMask({20});
  main.fog = {!overview, {0.6f, 0.8f, 1, 1}, 40, 140};
  main.farClip = 200;

  Node& menuNode = world.createNode("MenuCamera");
  menuNode.setPosition({0, 0, -1000});
  Camera& menu = menuNode.add<Camera>();
  menu.depth = 1;
  menu.clear = Camera::Clear::depthOnly;
  menu.cullingMask = layerMask({20});
  Node& label = world.createNode("Coins");
  label.setLayer(20);
  label.setPosition({0, 4, -990});
  label.add<TextMesh>("COINS 1234", 0.6f);
}

void BM_DrawLevelOf500Blocks(benchmark::State& state) {
  auto context = GraphicsContext::openOffscreen(kWidth, kHeight);
  if (!context) {
    state.SkipWithError("no offscreen OpenGL 3.3 context");
    return;
  }
  World world;
  buildLevel(world, static_cast<int>(state.range(0)), state.range(1) != 0);
  Renderer renderer(world, *context);
  renderer.setDrawsToWindow(false);
  renderer.drawToWindow();  // programs, atlas and buffers made
  glFinish();
  if (getenv("EG_BENCH_PNG")) renderer.drawToImage(kWidth, kHeight).writePng(getenv("EG_BENCH_PNG"));
  for (auto _ : state) {
    renderer.drawToWindow();
    glFinish();
  }
  state.counters["drawCalls"] = renderer.stats().drawCalls;
  state.counters["triangles"] = renderer.stats().triangles;
  state.counters["visible"] = renderer.stats().pieces;
}
// Arguments: blocks, whole level in view.
BENCHMARK(BM_DrawLevelOf500Blocks)
    ->ArgNames({"blocks", "overview"})
    ->Args({500, 0})
    ->Args({500, 1})
    ->Args({100, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
