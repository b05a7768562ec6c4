// Set-up colouring of the star panel, the title panel and the gun picture.
#include "ui/panels.h"

#include "fx/mesh_colouring.h"
#include "state/app_state.h"
#include "ui/button_support.h"

using ui_support::colour;

namespace {
void colourJittered(eg::MeshRenderer* mesh, eg::Color base) {
  EG_ASSERT(mesh);
  Tolvane::Util::Utilities::SetMeshColorJittered(*mesh, base);
}
}  // namespace

void StarHolder::onStart() {
  colour(bg, AppState::uiPanelBgColor);
  for (eg::MeshRenderer* star : {star1, star2, star3}) colour(star, kStarYellow);
}

void TitlePanel::onStart() { colour(theMesh, AppState::uiPanelBgColor); }

void IntroScreenGunGraphic::onStart() {
  colourJittered(cubeMesh, cubeColor);
  colourJittered(cylinderMesh, cylinderColor);
}
