// Full-view overlays.
#include "engine/render/screen_overlay.h"

namespace eg {

void ScreenOverlay::collect(const ViewInfo&, DrawList& out) {
  if (material) out.addFullView(*material);
}

}  // namespace eg
