// Keeps the menu camera's orthographic view wide and tall enough to show the
// whole design rectangle at any screen shape, so menus laid out for a
// portrait phone stay on screen on tablets, desktops and very tall phones.
#pragma once
#include "engine/core/component.h"

namespace eg {
class Camera;
}

class MenuCameraFit : public eg::Component {
public:
  float designWidth = 5.625f;
  float designHeight = 10;

  // Half the view's height that fits the rectangle on a screen of `aspect` (width / height).
  float fittedOrthographicSize(float aspect) const;

  void onStart() override { fit(); }
  void onFrame() override { fit(); }

private:
  void fit();
};
