// The directional light.
#include "engine/render/light.h"

#include <algorithm>
#include <vector>

namespace eg {

namespace {
// Lists the enabled lights of all worlds together, in the order they were enabled. Light::of()
// takes the first that belongs to the given world and turns it into Lighting, or uses the
// fallback.
std::vector<Light*>& activeLights() {
  static std::vector<Light*> list;
  return list;
}
}  // namespace

Lighting Lighting::fallback() {
  Lighting l;
  l.direction = glm::normalize(Vec3{0.3f, -1.0f, 0.6f});
  l.color = Color{0.65f, 0.65f, 0.65f, 1};
  return l;
}

void Light::onEnable() { activeLights().push_back(this); }
void Light::onDisable() { std::erase(activeLights(), this); }

Lighting Light::lighting() const {
  Lighting l;
  l.direction = glm::normalize(node().forward());
  l.color = color * intensity;
  // Intensity is meant for brightness alone, so alpha is put back to 1.
  l.color.a = 1;
  l.ambient = ambient;
  return l;
}

Lighting Light::of(const World& world) {
  for (const Light* l : activeLights())
    if (&l->world() == &world) return l->lighting();
  return Lighting::fallback();
}

}  // namespace eg
