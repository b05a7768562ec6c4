// Floor, wall and end piece set-up, and the wall's oscillation.
#include "actors/track_pieces.h"

#include <cmath>

#include "engine/core/assert.h"
#include "engine/core/time.h"
#include "fx/mesh_colouring.h"

// A floor without a mesh fails the assertion here, before the dereference below.
void Floor::onStart() {
  EG_ASSERT(mesh);
  Tolvane::Util::Utilities::SetMeshColor(*mesh, baseColor);
}

void Wall::onStart() {
  EG_ASSERT(mesh);
  Tolvane::Util::Utilities::SetMeshColor(*mesh, baseColor);
  // The threshold also leaves walls with a negative speed standing still.
  if (oscillationSpeed > 0.1f) startRoutine(oscillate());
}

eg::Routine Wall::oscillate() {
  // Each frame's offset is added to this fixed position, not to the last one, so the sway cannot
  // drift.
  const eg::Vec3 rest = node().position();
  float phase = 0;
  co_await eg::WaitFrame{};
  while (true) {
    // At speed 2 a full sway takes about 3.14 s, whatever the frame rate.
    phase += eg::Time::deltaTime() * oscillationSpeed;
    const float s = std::sin(phase);
    node().setPosition(rest + node().right() * (s * oscillationAmountX) + node().up() * (s * oscillationAmountY) +
                       node().forward() * (s * oscillationAmountZ));
    co_await eg::WaitFrame{};
  }
}

void EndPiece::onStart() {
  EG_ASSERT(bgMesh);
  Tolvane::Util::Utilities::SetMeshColor(*bgMesh, eg::Color::white());
  for (eg::MeshRenderer* square : squares) {
    EG_ASSERT(square);
    Tolvane::Util::Utilities::SetMeshColor(*square, eg::Color::black());
  }
}
