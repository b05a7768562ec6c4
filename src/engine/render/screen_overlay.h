// A quad that covers the whole view of the camera that draws its layer, in
// its material (by default a new additive overlay: black leaves the view as
// it is, white covers it). The fade of the whiteout is this with its
// material's colour changed each frame; hide it by deactivating its node.
#pragma once
#include "engine/render/material.h"
#include "engine/render/renderable.h"

namespace eg {

class ScreenOverlay : public Renderable {
public:
  MaterialRef material = Material::overlay();

  void collect(const ViewInfo& view, DrawList& out) override;
};

}  // namespace eg
