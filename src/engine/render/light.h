// The scene's one directional light and its ambient light. The light shines
// along its node's +Z. Without an active Light the renderer uses
// Lighting::fallback(): a light from above and behind the viewer.
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eg {

struct Lighting {
  Vec3 direction{0, -1, 0};  // the way the light travels, unit length
  Color color = Color::white();
  Color ambient{0.45f, 0.45f, 0.45f, 1};
  static Lighting fallback();
};

class Light : public Component {
public:
  Color color = Color::white();
  float intensity = 0.65f;
  Color ambient{0.45f, 0.45f, 0.45f, 1};

  Lighting lighting() const;
  // The first active light of the world, or the fallback.
  static Lighting of(const World& world);

protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace eg
