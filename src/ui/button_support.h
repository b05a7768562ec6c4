// Small helpers the menu buttons share.
#pragma once
#include "engine/render/mesh_renderer.h"
#include "fx/mesh_colouring.h"

namespace ui_support {

// Colours a button part that content may leave out.
inline void colour(eg::MeshRenderer* mesh, eg::Color c) {
  if (mesh) Tolvane::Util::Utilities::SetMeshColor(*mesh, c);
}

}  // namespace ui_support
