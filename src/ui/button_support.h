// Small helpers the menus and meters share.
#pragma once
#include "engine/core/assert.h"
#include "engine/render/mesh_renderer.h"
#include "fx/mesh_colouring.h"

namespace ui_support {

// Colours a part of a menu, meter or screen; the content must have set it.
inline void colour(eg::MeshRenderer* mesh, eg::Color c) {
  EG_ASSERT(mesh);
  Tolvane::Util::Utilities::SetMeshColor(*mesh, c);
}

}  // namespace ui_support
