// Shared template builders.
#include "content/template_parts.h"

#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/core/log.h"

namespace content::parts {

// Puts nodes, meshes, colliders and bodies together into template trees. Child nodes take the
// parent's layer as it is at that moment, so builders set a layer before adding children. Meshes
// come from one run-long cache, and the lookups serve trees already built.
eg::Node& child(eg::Node& parent, const char* name, eg::Vec3 position, eg::Vec3 euler) {
  eg::Node& c = parent.world().createNode(name, &parent);
  c.setLayer(parent.layer());
  c.setLocalPosition(position);
  c.setLocalEulerAngles(euler);
  return c;
}

eg::MeshRef shared(const char* key, const std::function<eg::MeshRef()>& build) {
  static std::unordered_map<std::string, eg::MeshRef> meshes;
  // All callers share this one map, so different shapes need different keys. Once a key is filled
  // `build` is ignored, which lets enemyGunTarget pass {} for "enemyBody"; an empty `build` on a
  // new key would throw.
  eg::MeshRef& m = meshes[key];
  if (!m) m = build();
  return m;
}

eg::MeshRenderer& show(eg::Node& n, eg::MeshRef mesh, eg::Color color) {
  auto& r = n.add<eg::MeshRenderer>(std::move(mesh), eg::Material::defaultLit());
  // Skipping white leaves the node on the shared mesh.
  if (color != eg::Color::white()) r.mutableMesh().setColor(color);
  return r;
}

eg::Node* requiredPart(eg::Node& root, const char* path) {
  eg::Node* n = root.find(path);
  if (!n) eg::log::warn(root.name() + " template has no part " + path);
  return n;
}

eg::MeshRenderer* requiredMesh(eg::Node& root, const char* path) {
  eg::Node* n = requiredPart(root, path);
  return n ? n->get<eg::MeshRenderer>() : nullptr;
}

eg::ParticleEffect& effect(eg::Node& parent, const char* name, eg::Vec3 at, eg::ParticleSettings s, eg::Vec3 euler) {
  return child(parent, name, at, euler).add<eg::ParticleEffect>(std::move(s));
}

eg::BoxCollider& box(eg::Node& n, eg::Vec3 size, eg::Vec3 center) {
  auto& c = collider<eg::BoxCollider>(n, center);
  c.setSize(size);
  return c;
}

void arcBoxes(eg::Node& n, eg::Vec3 centre, float radius, float startDegrees, float endDegrees, int pieces, float width,
              float height, float y) {
  const float step = (endDegrees - startDegrees) / static_cast<float>(pieces);
  // Straight length across one step: the torus's 8 pieces over 360 degrees step by 45, giving
  // about 0.77 of the radius. The abs allows arcs that run backwards.
  const float chord = 2 * radius * std::sin(glm::radians(std::abs(step)) / 2);
  for (int i = 0; i < pieces; ++i) {
    const float mid = startDegrees + step * (static_cast<float>(i) + 0.5f);
    const float a = glm::radians(mid);
    const eg::Vec3 at = centre + eg::Vec3{std::sin(a), 0, std::cos(a)} * radius + eg::Vec3{0, y, 0};
    // Yawed by the angle: local z points out from the centre, x along the arc.
    eg::Node& piece = child(n, "ArcCollider", at, {0, mid, 0});
    // The extra 0.02 overlaps neighbouring boxes at their joints.
    box(piece, {chord + 0.02f, height, width});
  }
}

eg::RigidBody& kinematicBody(eg::Node& n) {
  auto& body = n.add<eg::RigidBody>();
  body.setKinematic(true);
  body.setUseGravity(false);
  return body;
}

}  // namespace content::parts
