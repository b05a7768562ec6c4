// Mesh renderers: shared meshes, copy on first write, culled by bounds.
#include "engine/render/mesh_renderer.h"

namespace eg {

MeshRenderer::MeshRenderer(MeshRef mesh, MaterialRef material)
    : mesh_(std::move(mesh)), material_(material ? std::move(material) : Material::defaultLit()) {}

void MeshRenderer::setMesh(MeshRef mesh) {
  mesh_ = std::move(mesh);
  owned_ = false;
}

Mesh& MeshRenderer::mutableMesh() {
  if (!owned_) {
    // A mesh held by this renderer alone is its own already: no copy.
    if (!mesh_) mesh_ = Mesh::make();
    else if (mesh_.use_count() > 1) mesh_ = mesh_->clone();
    owned_ = true;
  }
  return *mesh_;
}

void MeshRenderer::setMaterial(MaterialRef material) {
  material_ = material ? std::move(material) : Material::defaultLit();
}

void MeshRenderer::collect(const ViewInfo& view, DrawList& out) {
  if (mesh_) out.addVisibleMesh(view, *mesh_, node().worldMatrix(), *material_);
}

}  // namespace eg
