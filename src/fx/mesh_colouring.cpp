// Single-colour fills of a mesh's vertex colours.
#include "fx/mesh_colouring.h"

#include <algorithm>

#include "engine/core/random.h"

namespace Tolvane::Util {

namespace {
// One list reused for every fill: recolouring in play allocates nothing.
std::vector<eg::Color>& scratchColors(int count) {
  // Callers share this one list: the next call resizes and reuses it, so a reference must not be
  // kept across calls. Old colours stay in it until the caller overwrites them.
  static std::vector<eg::Color> colors;
  colors.resize(static_cast<std::size_t>(std::max(count, 0)));
  return colors;
}

void fillJittered(std::vector<eg::Color>& colors, eg::Color base, float jitter) {
  for (eg::Color& c : colors) {
    // Separate statements keep the order of the draws: red, green, blue. Nothing is clamped, so a
    // base of 1 with jitter 0.02 can come out near 1.02.
    const float r = eg::Random::range(base.r - jitter, base.r + jitter);
    const float g = eg::Random::range(base.g - jitter, base.g + jitter);
    const float b = eg::Random::range(base.b - jitter, base.b + jitter);
    c = {r, g, b, 1};
  }
}
}  // namespace

void Utilities::SetMeshColor(eg::Mesh& mesh, eg::Color color) {
  std::vector<eg::Color>& colors = scratchColors(mesh.vertexCount());
  std::fill(colors.begin(), colors.end(), color);
  mesh.setColors(colors);
}

void Utilities::SetMeshColor(eg::MeshRenderer& holder, eg::Color color) { SetMeshColor(holder.mutableMesh(), color); }

// Returns a list of its own rather than the shared one, so the caller may keep it. A negative
// count gives an empty list.
std::vector<eg::Color> Utilities::JitteredColors(int count, eg::Color base, float jitter) {
  std::vector<eg::Color> colors(static_cast<std::size_t>(std::max(count, 0)));
  fillJittered(colors, base, jitter);
  return colors;
}

void Utilities::SetMeshColorJittered(eg::MeshRenderer& holder, eg::Color base, float jitter) {
  eg::Mesh& mesh = holder.mutableMesh();
  std::vector<eg::Color>& colors = scratchColors(mesh.vertexCount());
  fillJittered(colors, base, jitter);
  mesh.setColors(colors);
}

}  // namespace Tolvane::Util

void VertexColorUtil::ColorMeshSingleColor(eg::MeshRenderer& holder, eg::Color color) {
  Tolvane::Util::Utilities::SetMeshColor(holder, color);
}

void VertexColor::onStart() {
  // Pairs by index up to the shorter list: three parts and two colours recolour the first two
  // parts.
  const std::size_t n = std::min(Parts.size(), Colors.size());
  for (std::size_t i = 0; i < n; ++i) VertexColorUtil::ColorMeshSingleColor(Parts[i], Colors[i]);
}
