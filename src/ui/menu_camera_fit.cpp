// Orthographic fit of the design rectangle.
#include "ui/menu_camera_fit.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/screen.h"

float MenuCameraFit::fittedOrthographicSize(float aspect) const {
  const float byHeight = designHeight / 2;
  const float byWidth = aspect > 0 ? designWidth / 2 / aspect : byHeight;
  return std::max(byHeight, byWidth);
}

void MenuCameraFit::fit() {
  if (auto* camera = get<eg::Camera>()) camera->orthographicSize = fittedOrthographicSize(eg::Screen::aspect());
}
