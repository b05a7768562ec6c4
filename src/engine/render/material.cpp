// Materials and the shared defaults.
#include "engine/render/material.h"

#include <algorithm>
#include <atomic>

namespace eg {

namespace {
// Builds materials, gives each a uid of its own, and judges from their settings whether drawing
// them shows nothing or hides everything behind. The shared defaults are each made on the first
// call and then handed to every caller, so changing one changes it for all its users. overlay()
// makes a new material on each call.
uint64_t nextMaterialUid() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

MaterialRef makeDefault(Shading shading, Blend blend, bool cull, bool fog) {
  auto m = Material::make(shading, blend);
  m->cullBackFaces = cull;
  m->fog = fog;
  return m;
}

MaterialRef makeEffect(Shading shading, Blend blend) {
  auto m = makeDefault(shading, blend, false, true);
  m->queue = kQueueEffects;
  m->depthSorted = false;
  return m;
}
}  // namespace

// Opaque materials write depth and need no sorting; blended ones go to a later queue, are sorted
// and leave depth alone. Callers may change any of this afterwards.
Material::Material(Shading s, Blend b)
    : shading(s),
      blend(b),
      queue(b == Blend::opaque ? kQueueOpaque : kQueueTransparent),
      depthSorted(b != Blend::opaque),
      depthWrite(b == Blend::opaque),
      uid_(nextMaterialUid()) {}

bool Material::showsNothing() const {
  // A material that writes depth can hide later pieces even when its colour adds nothing, so it
  // has to be drawn.
  if (blend == Blend::opaque || depthWrite) return false;
  if (color.a <= 0) return true;
  return blend == Blend::additive && color.r <= 0 && color.g <= 0 && color.b <= 0;
}

std::optional<Color> Material::coverColor() const {
  // With the depth test on, nearer things could keep some pixels, and with alpha below 1 the old
  // picture shows through.
  if (depthTest || color.a < 1) return std::nullopt;
  // Clamped to what a 0 to 1 target would hold: (1.5, 0.2, -0.1) covers as (1, 0.2, 0).
  if (blend != Blend::additive)
    return Color{std::clamp(color.r, 0.0f, 1.0f), std::clamp(color.g, 0.0f, 1.0f), std::clamp(color.b, 0.0f, 1.0f), 1};
  // Added at full strength, anything at or past white in every channel saturates to white.
  if (color.r >= 1 && color.g >= 1 && color.b >= 1) return Color::white();
  return std::nullopt;
}

const MaterialRef& Material::defaultLit() {
  static const MaterialRef m = makeDefault(Shading::lit, Blend::opaque, true, true);
  return m;
}

const MaterialRef& Material::defaultUnlit() {
  static const MaterialRef m = makeDefault(Shading::unlit, Blend::opaque, true, true);
  return m;
}

const MaterialRef& Material::defaultTransparentLit() {
  static const MaterialRef m = makeDefault(Shading::lit, Blend::alpha, true, true);
  return m;
}

const MaterialRef& Material::defaultTransparentUnlit() {
  static const MaterialRef m = makeEffect(Shading::unlit, Blend::alpha);
  return m;
}

const MaterialRef& Material::defaultText() {
  static const MaterialRef m = makeDefault(Shading::text, Blend::alpha, false, false);
  return m;
}

const MaterialRef& Material::defaultParticles() {
  static const MaterialRef m = makeEffect(Shading::sprite, Blend::alpha);
  return m;
}

const MaterialRef& Material::defaultAdditive() {
  static const MaterialRef m = makeEffect(Shading::unlit, Blend::additive);
  return m;
}

MaterialRef Material::overlay() {
  auto m = makeDefault(Shading::unlit, Blend::additive, false, false);
  m->queue = kQueueOverlay;
  m->depthTest = false;
  // Black and additive, so showsNothing() is true until a fade raises the colour; at full white
  // coverColor() gives white.
  m->color = Color::black();
  return m;
}

}  // namespace eg
