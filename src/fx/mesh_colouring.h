// Mesh colouring: the game recolours things by rewriting vertex colours,
// never by changing materials. Each operation writes the node's own copy of
// its mesh (MeshRenderer::mutableMesh), so colouring one object never
// changes another made from the same mesh.
#pragma once
#include <vector>

#include "engine/core/assert.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace Tolvane::Util {

class Utilities {
public:
  // Every vertex colour of `mesh` becomes `color`, in one assignment.
  static void SetMeshColor(eg::Mesh& mesh, eg::Color color);
  // The same on the holder's own copy of its mesh.
  static void SetMeshColor(eg::MeshRenderer& holder, eg::Color color);

  // Colour with jitter: `count` colours whose red, green and blue are each
  // drawn from the game's random generator (per colour: red, then green,
  // then blue) within +-`jitter` of `base`; alpha 1.
  static constexpr float kJitter = 0.02f;
  static std::vector<eg::Color> JitteredColors(int count, eg::Color base, float jitter = kJitter);
  // The holder's own mesh in jittered colours around `base`.
  static void SetMeshColorJittered(eg::MeshRenderer& holder, eg::Color base, float jitter = kJitter);
};

}  // namespace Tolvane::Util

class VertexColorUtil {
public:
  // Every vertex colour of the holder's own mesh becomes `color`.
  static void ColorMeshSingleColor(eg::MeshRenderer& holder, eg::Color color);
  // The same for a part the content must set.
  static void ColorMeshSingleColor(eg::MeshRenderer* holder, eg::Color color) {
    EG_ASSERT(holder);
    ColorMeshSingleColor(*holder, color);
  }
};

// Gives part i the colour i when its object comes to life. Parts beyond the
// end of Colors keep their colours; absent parts are skipped.
class VertexColor : public eg::Component {
public:
  std::vector<eg::MeshRenderer*> Parts;
  std::vector<eg::Color> Colors;

  void onStart() override;
};
