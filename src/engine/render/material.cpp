// Materials and the shared defaults.
#include "engine/render/material.h"

#include <atomic>

namespace eg {

namespace {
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

Material::Material(Shading s, Blend b)
    : shading(s),
      blend(b),
      queue(b == Blend::opaque ? kQueueOpaque : kQueueTransparent),
      depthSorted(b != Blend::opaque),
      depthWrite(b == Blend::opaque),
      uid_(nextMaterialUid()) {}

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
  m->color = Color::black();
  return m;
}

}  // namespace eg
