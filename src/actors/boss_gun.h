// One of the boss's two side guns, as far as its looks go: a dark housing,
// a black muzzle opening, a grey barrel and three damage lights. The boss
// flashes the lights at each hit, brighter red the nearer the gun is to
// breaking; a tenth of a second later they settle to a third of that.
#pragma once
#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eg {
class MeshRenderer;
}

class BossGun : public eg::Component {
public:
  // ---- parts (set in the template)
  eg::MeshRenderer* body = nullptr;
  eg::MeshRenderer* hole = nullptr;
  eg::MeshRenderer* shaft = nullptr;
  eg::MeshRenderer* light1 = nullptr;
  eg::MeshRenderer* light2 = nullptr;
  eg::MeshRenderer* light3 = nullptr;

  void flashLightsColor(eg::Color newColor);

  void onStart() override;
  eg::Routine waitThenHalfLightsColor(eg::Color newColor);

private:
  void colorLights(eg::Color c);
};
