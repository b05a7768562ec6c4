// Small helpers the menu buttons share.
#pragma once
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "fx/mesh_colouring.h"
#include "play/controller.h"

namespace ui_support {

// Colours a button part that content may leave out.
inline void colour(eg::MeshRenderer* mesh, eg::Color c) {
  if (mesh) Tolvane::Util::Utilities::SetMeshColor(*mesh, c);
}

// The play scene's controller, or null with a log line (a button pressed
// outside the play scene has nobody to act for).
inline ShooterPlaySceneController* controller() {
  auto* c = ShooterPlaySceneController::staticRef;
  if (!c) eg::log::warn("No play scene controller to take the button's action");
  return c;
}

}  // namespace ui_support
