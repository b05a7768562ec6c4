// Colours one mesh a single colour when its object is created.
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eg {
class MeshRenderer;
}

class GenericColoredMesh : public eg::Component {
public:
  eg::MeshRenderer* mesh = nullptr;
  eg::Color color = eg::Color::white();
  void onStart() override;
};
