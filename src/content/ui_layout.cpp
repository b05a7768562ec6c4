// Menu materials, menu nodes, panels, labels and the menu camera.
#include "content/ui_layout.h"

#include <cmath>

#include "content/ui_shapes.h"
#include "engine/render/camera.h"
#include "state/loading_spinner.h"
#include "ui/menu_camera_fit.h"

namespace content::ui {

namespace {
// With culling off, a flat mesh shows whichever way its triangles are wound.
eg::MaterialRef menuMaterial(eg::Shading shading, eg::Blend blend) {
  auto m = eg::Material::make(shading, blend);
  m->cullBackFaces = false;
  m->fog = false;
  return m;
}
}  // namespace

const eg::MaterialRef& flatMaterial() {
  // Built on the first call and then shared by every caller, so a change to this material would
  // show on all flat menu pieces.
  static const eg::MaterialRef m = menuMaterial(eg::Shading::unlit, eg::Blend::opaque);
  return m;
}

const eg::MaterialRef& shadowMaterial() {
  static const eg::MaterialRef m = menuMaterial(eg::Shading::unlit, eg::Blend::alpha);
  return m;
}

const eg::MaterialRef& shadedMaterial() {
  static const eg::MaterialRef m = menuMaterial(eg::Shading::lit, eg::Blend::opaque);
  return m;
}

eg::Node& node(eg::World& world, eg::Node* parent, const char* name, eg::Vec3 position) {
  eg::Node& n = world.createNode(name, parent);
  // The menu camera draws this layer alone, so a node made without it would not appear in the
  // menu.
  n.setLayer(kMenuLayer);
  n.setLocalPosition(position);
  return n;
}

eg::MeshRenderer& flat(eg::Node& n, eg::MeshRef mesh, eg::Color color) {
  auto& r = n.add<eg::MeshRenderer>(std::move(mesh), flatMaterial());
  // White skips the recolouring, so the mesh keeps the vertex colours it came with.
  if (color != eg::Color::white()) r.mutableMesh().setColor(color);
  return r;
}

eg::Node& panel(eg::Node& parent, const char* name, eg::Vec2 size, float cornerRadius, eg::Vec3 position,
                eg::Color color) {
  eg::Node& p = node(parent.world(), &parent, name, position);
  flat(p, roundedRect(size, cornerRadius), color);
  // The shadow falls a little down and right, as from a light above the screen's top left.
  eg::Node& shadow = node(parent.world(), &p, "Shadow", {0.05f, -0.09f, kLift});
  // The shadow is 0.04 larger in each direction, 0.02 per side, and its corner radius grows by the
  // same 0.02 so the two outlines stay parallel. Its positive z puts it behind the panel.
  shadow.add<eg::MeshRenderer>(roundedRect(size + eg::Vec2{0.04f}, cornerRadius + 0.02f), shadowMaterial())
      .mutableMesh()
      .setColor(kShadowColor);
  return p;
}

eg::TextMesh& label(eg::Node& parent, const char* name, std::string text, float size, eg::Color color,
                    eg::Vec3 position, eg::TextAnchor anchor) {
  // No lift is added here: a label on a panel needs a negative z in `position`, as the buttons
  // pass.
  eg::Node& n = node(parent.world(), &parent, name, position);
  auto& t = n.add<eg::TextMesh>(std::move(text), size, color);
  t.setAnchor(anchor);
  return t;
}

eg::Node& makeMenuCamera(eg::Node& menuRoot) {
  eg::Node& n = node(menuRoot.world(), &menuRoot, "MenuCamera", {0, 0, -kMenuCameraDistance});
  auto& camera = n.add<eg::Camera>();
  camera.orthographic = true;
  // Half the visible height: 5 units above and 5 below the menu root.
  camera.orthographicSize = kDesignHeight / 2;
  camera.nearClip = 0.1f;
  // The menu plane, 10 units away, sits midway in the range of 20, leaving room for pieces on
  // either side of it.
  camera.farClip = 2 * kMenuCameraDistance;
  // Clearing depth alone keeps the picture already drawn, so the menu lies over it and is not
  // hidden by its depths.
  camera.clear = eg::Camera::Clear::depthOnly;
  camera.cullingMask = eg::layerMask({kMenuLayer});
  camera.depth = 10;
  auto& fit = n.add<MenuCameraFit>();
  fit.designWidth = kDesignWidth;
  fit.designHeight = kDesignHeight;
  return n;
}

eg::Node& makeLoadingSpinner(eg::Node& parent, eg::Vec3 position) {
  eg::Node& spinner = node(parent.world(), &parent, "LoadingSpinner", position);
  for (int i = 0; i < 12; ++i) {
    // Starts at the top and goes clockwise in steps of 30 degrees: dot 0 at 90, dot 3 at 0 on the
    // right, dot 11 at -240, one step short of the top.
    const float a = glm::radians(90.0f - 30.0f * static_cast<float>(i));
    eg::Node& dot = node(parent.world(), &spinner, "Dot", {0.42f * std::cos(a), 0.42f * std::sin(a), 0});
    // Brightness falls from 1 to 0.23 and the radius below from 0.07 to 0.037, so the dots trail
    // off behind the first.
    const float shade = 1.0f - 0.07f * static_cast<float>(i);
    flat(dot, disc(0.07f - 0.003f * static_cast<float>(i), 12), {shade, shade, shade, 1});
  }
  spinner.add<LoadingSpinner>();
  return spinner;
}

}  // namespace content::ui
