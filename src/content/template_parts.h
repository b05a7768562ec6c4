// Small builders the template files share: child nodes, mesh holders with
// meshes made once and shared, and compound colliders along arcs.
#pragma once
#include <functional>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"

namespace content::parts {

// A child node at a local pose (Euler degrees), on the parent's layer.
eg::Node& child(eg::Node& parent, const char* name, eg::Vec3 position = eg::Vec3{0}, eg::Vec3 euler = eg::Vec3{0});

// Builds a mesh the first time a key is seen and shares it afterwards, so
// a thousand cubes hold one mesh until each writes its own colours.
eg::MeshRef shared(const char* key, const std::function<eg::MeshRef()>& build);

// Draws `mesh` on `n` with the default lit material, coloured `color`.
eg::MeshRenderer& show(eg::Node& n, eg::MeshRef mesh, eg::Color color = eg::Color::white());

// A particle effect on its own child node at a local pose.
eg::ParticleEffect& effect(eg::Node& parent, const char* name, eg::Vec3 at, eg::ParticleSettings s,
                           eg::Vec3 euler = eg::Vec3{0});

template <class C>
C& collider(eg::Node& n, eg::Vec3 center = eg::Vec3{0}) {
  C& c = n.add<C>();
  c.setCenter(center);
  return c;
}
eg::BoxCollider& box(eg::Node& n, eg::Vec3 size, eg::Vec3 center = eg::Vec3{0});

// Boxes on child nodes following an arc of radius `radius` around `centre`
// (angles from +Z towards +X), each `width` across the arc and `height` tall.
void arcBoxes(eg::Node& n, eg::Vec3 centre, float radius, float startDegrees, float endDegrees, int pieces, float width,
              float height, float y);

// A named part of a template (a path such as "Cube/Stripe1") that a
// behaviour takes over, and its mesh holder; a missing one is logged.
eg::Node* requiredPart(eg::Node& root, const char* path);
eg::MeshRenderer* requiredMesh(eg::Node& root, const char* path);

// A body that code moves (bridges that turn, walls that sway).
eg::RigidBody& kinematicBody(eg::Node& n);

}  // namespace content::parts
