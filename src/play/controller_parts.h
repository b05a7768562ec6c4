// Small helpers shared by the controller's files: most of its references
// are optional scene objects, acted on only where present.
#pragma once
#include <string>

#include "engine/core/node.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "fx/mesh_colouring.h"

namespace play_detail {

inline void setShown(eg::Node* n, bool shown) {
  if (n) n->setActive(shown);
}

inline void setText(eg::TextMesh* t, std::string text) {
  if (t) t->setText(std::move(text));
}

inline void colorMesh(eg::MeshRenderer* m, eg::Color c) {
  if (m) Tolvane::Util::Utilities::SetMeshColor(*m, c);
}

}  // namespace play_detail
