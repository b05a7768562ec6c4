// Mesh renderers: shared meshes, copy on first write, culled by bounds.
#include "engine/render/mesh_renderer.h"

#include <algorithm>

namespace eg {

MeshRenderer::MeshRenderer(MeshRef mesh, MaterialRef material)
    : mesh_(std::move(mesh)), material_(material ? std::move(material) : Material::defaultLit()) {}

void MeshRenderer::setMesh(MeshRef mesh) {
  mesh_ = std::move(mesh);
  owned_ = false;
}

Mesh& MeshRenderer::mutableMesh() {
  if (!owned_) {
    mesh_ = mesh_ ? mesh_->clone() : Mesh::make();
    owned_ = true;
  }
  return *mesh_;
}

void MeshRenderer::setMaterial(MaterialRef material) {
  material_ = material ? std::move(material) : Material::defaultLit();
}

void MeshRenderer::collect(const ViewInfo& view, DrawList& out) {
  if (!mesh_ || mesh_->empty()) return;
  const Mat4& world = node().worldMatrix();
  const Vec3 center = Vec3(world * Vec4(mesh_->boundsCenter(), 1));
  const float scale = std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])),
                                glm::length(Vec3(world[2]))});
  if (!view.sees(center, mesh_->boundsRadius() * scale)) return;
  out.addMesh(*mesh_, world, *material_, view.depthOf(center));
}

}  // namespace eg
