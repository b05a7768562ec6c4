// One of the six gun models: a template whose body (the cube) and barrel
// (the cylinder) the player's gun takes over when the model is loaded. The
// model colours its own parts; the gun wall shows the same templates.
#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "state/app_state.h"

namespace eg {
class MeshRenderer;
}

class GenericGun : public eg::Component {
public:
  GunTypes GunType = GunTypes::GUN1;
  eg::Node* Cube = nullptr;      // the body part
  eg::Node* Cylinder = nullptr;  // the barrel part
  // Parallel lists: part i gets colour i. Colour 0 is the body's and 1 the
  // barrel's; the debris of the player's gun takes the same two.
  std::vector<eg::MeshRenderer*> GunParts;
  std::vector<eg::Color> GunColors;

  eg::Color bodyColor() const;
  eg::Color barrelColor() const;

  void ColorGun();
  void onStart() override { ColorGun(); }
};
