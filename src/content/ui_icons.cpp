// Menu icons from flat pieces.
#include "content/ui_icons.h"

#include <cmath>

#include "content/template_parts.h"
#include "content/ui_shapes.h"

namespace content::ui::icons {

namespace {
// A flat piece at (x, y), turned by `degrees` in the plane.
Piece at(eg::MeshRef mesh, float x, float y, float degrees = 0) {
  return {std::move(mesh), {x, y, 0}, {0, 0, degrees}};
}
}  // namespace

eg::MeshRef tank() {
  return parts::shared("Icon.Tank", [] {
    return merge({at(roundedRect({0.78f, 0.2f}, 0.1f), 0, -0.2f),              // tracks
                  at(roundedRect({0.66f, 0.16f}, 0.04f), -0.02f, -0.04f),      // hull
                  at(arcBand(0, 0.2f, 0, 180, 12), -0.06f, 0.04f),             // turret
                  at(roundedRect({0.4f, 0.075f}, 0.03f), 0.27f, 0.16f, 12)});  // gun
  });
}

eg::MeshRef replay() {
  return parts::shared("Icon.Replay", [] {
    // The arc runs anticlockwise from 100 to 390 degrees; the head sits on
    // its end and points on along the circle.
    constexpr float r = 0.25f, end = 390;
    const eg::Vec3 tip = {r * std::cos(glm::radians(end)), r * std::sin(glm::radians(end)), 0};
    return merge({at(arcBand(0.19f, 0.31f, 100, end, 20), 0, 0), at(triangle(0.24f, 0.3f), tip.x, tip.y, end + 90)});
  });
}

eg::MeshRef shop() {
  return parts::shared("Icon.Shop", [] {
    return merge({at(roundedRect({0.56f, 0.46f}, 0.07f), 0, -0.1f), at(arcBand(0.11f, 0.16f, 0, 180, 12), 0, 0.12f)});
  });
}

eg::MeshRef gear() {
  return parts::shared("Icon.Gear", [] { return ui::gear(0.1f, 0.25f, 0.35f, 8); });
}

eg::MeshRef back() {
  return parts::shared("Icon.Back", [] {
    return merge({at(triangle(0.32f, 0.46f), -0.2f, 0, 180), at(roundedRect({0.4f, 0.14f}, 0.03f), 0.12f, 0)});
  });
}

eg::MeshRef play() {
  return parts::shared("Icon.Play", [] { return merge({at(triangle(0.56f, 0.62f), 0.05f, 0)}); });
}

eg::MeshRef next() {
  return parts::shared("Icon.Next", [] {
    return merge({at(triangle(0.34f, 0.5f), 0.2f, 0), at(roundedRect({0.44f, 0.16f}, 0.03f), -0.14f, 0)});
  });
}

}  // namespace content::ui::icons
