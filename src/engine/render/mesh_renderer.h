// Draws a mesh at its node with a material.
//
// The mesh is shared (many blocks from one cube) until this node writes its
// colours: mutableMesh() gives the node its own copy the first time, so
// recolouring one node never changes another made from the same mesh.
//
//   auto& r = node.add<MeshRenderer>(primitives::cube(), Material::defaultLit());
//   r.mutableMesh().setColor(Color::red());
#pragma once
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderable.h"

namespace eg {

class MeshRenderer : public Renderable {
public:
  MeshRenderer() = default;
  explicit MeshRenderer(MeshRef mesh, MaterialRef material = Material::defaultLit());

  // The mesh as drawn (may be shared); null when none was set.
  const Mesh* mesh() const { return mesh_.get(); }
  const MeshRef& sharedMesh() const { return mesh_; }
  // Shows `mesh`, shared with whoever else holds it.
  void setMesh(MeshRef mesh);
  // This node's own copy of its mesh, made on first use (an empty mesh when
  // none was set). Write colours through this.
  Mesh& mutableMesh();
  bool ownsMesh() const { return owned_; }

  const MaterialRef& material() const { return material_; }
  void setMaterial(MaterialRef material);

  void collect(const ViewInfo& view, DrawList& out) override;

private:
  MeshRef mesh_;
  MaterialRef material_ = Material::defaultLit();
  bool owned_ = false;
};

}  // namespace eg
