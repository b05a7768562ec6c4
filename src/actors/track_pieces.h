// The coloured pieces of the track: floors, walls (which may oscillate) and
// the chequered end piece. They only colour their meshes; physics and the
// gun do the rest.
#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eg {
class MeshRenderer;
}

class Floor : public eg::Component {
public:
  eg::MeshRenderer* mesh = nullptr;  // the piece's visible mesh holder
  eg::Color baseColor{0.6f, 0.9f, 0.65f, 1};
  void onStart() override;
};

class Wall : public eg::Component {
public:
  eg::MeshRenderer* mesh = nullptr;
  eg::Color baseColor{0.1f, 0.85f, 0.2f, 1};
  // Sway along the wall's own right, up and forward axes.
  float oscillationAmountX = 0, oscillationAmountY = 0, oscillationAmountZ = 0;
  // Radians of phase per second; 0.1 or less keeps the wall still.
  float oscillationSpeed = 0;

  void onStart() override;
  eg::Routine oscillate();
};

class EndPiece : public eg::Component {
public:
  eg::MeshRenderer* bgMesh = nullptr;
  std::vector<eg::MeshRenderer*> squares;  // the black squares of the pattern
  void onStart() override;
};
