// The icon: a small scene of its own (camera, light, the model), drawn once.
#include "app_icon.h"

#include <algorithm>
#include <cmath>

#include "actors/generic_gun.h"
#include "content/gun_models.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/graphics_context.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"

namespace tools {
namespace {

// A camera at `from` looking at `at` (yaw about Y, then pitch down about X).
void aim(eg::Node& camera, eg::Vec3 from, eg::Vec3 at) {
  const eg::Vec3 d = at - from;
  const float yaw = glm::degrees(std::atan2(d.x, d.z));
  const float pitch = glm::degrees(std::atan2(-d.y, std::hypot(d.x, d.z)));
  camera.setPosition(from);
  camera.setEulerAngles({pitch, yaw, 0});
}

// The play view's sky, so the olive tank stands out as it does on the road.
constexpr eg::Color kSky{0.42f, 0.68f, 0.93f, 1};

void buildIconScene(eg::World& world) {
  eg::Node& cameraNode = world.createNode("IconCamera");
  auto& camera = cameraNode.add<eg::Camera>();
  camera.backgroundColor = kSky;
  camera.fieldOfView = 30;
  aim(cameraNode, {-3.6f, 3.0f, 4.4f}, {0, 0.45f, 0.2f});

  eg::Node& sun = world.createNode("Sun");
  sun.setEulerAngles({45, 150, 0});
  auto& light = sun.add<eg::Light>();
  light.intensity = 0.75f;
  light.ambient = {0.55f, 0.55f, 0.58f, 1};

  eg::Node& model = content::gun_models::trooper(world);
  if (const auto* gun = model.get<GenericGun>()) content::gun_models::assembleAsOnTheVehicle(model, *gun);
}

// Clears the alpha outside a square with rounded corners, as desktop icons have.
void roundCorners(eg::Image& image) {
  const float r = image.width * 0.18f, w = static_cast<float>(image.width), h = static_cast<float>(image.height);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float cx = std::clamp(px, r, w - r), cy = std::clamp(py, r, h - r);
      const float outside = std::hypot(px - cx, py - cy) - r;
      const float alpha = std::clamp(0.5f - outside, 0.0f, 1.0f);
      uint8_t& a = image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3];
      a = static_cast<uint8_t>(a * alpha);
    }
}

}  // namespace

bool writeAppIcon(const std::string& pngPath, int size) {
  auto context = eg::GraphicsContext::openOffscreen(size, size);
  if (!context) {
    eg::log::error("Icon not drawn: no OpenGL 3.3 core context offscreen");
    return false;
  }
  eg::World world;
  buildIconScene(world);
  world.startPending();
  eg::Screen::setSize(size, size);
  eg::Renderer renderer(world, *context);
  renderer.setDrawsToWindow(false);
  eg::Image image = renderer.drawToImage(size, size);
  roundCorners(image);
  const bool written = image.writePng(pngPath);
  world.destroyAll();
  return written;
}

}  // namespace tools
