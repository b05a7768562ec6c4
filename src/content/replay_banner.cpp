#include "content/replay_banner.h"

#include <cmath>
#include <cstdio>

#include "content/collision_layers.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/text_mesh.h"

namespace content {

namespace {
constexpr eg::Vec3 kBannerPlace{0, -10000, 0};  // beyond every scene camera's far clip
constexpr float kViewHalfHeight = 10;
constexpr float kTextSize = 0.7f;
constexpr float kMargin = 0.4f;
constexpr eg::Color kBannerColor{1, 0.85f, 0.2f, 1};

std::string bannerText(float speed) {
  if (std::abs(speed - 1) < 1e-3f) return "REPLAY";
  char text[32];
  std::snprintf(text, sizeof text, "REPLAY %gx", speed);
  return text;
}
}  // namespace

void showReplayBanner(eg::World& world, float speed) {
  eg::Node& root = world.createNode("ReplayBanner");
  root.setSurvivesLoads(true);
  root.setPosition(kBannerPlace);
  root.setLayer(layer::replayBanner);
  auto& camera = root.add<eg::Camera>();
  camera.orthographic = true;
  camera.orthographicSize = kViewHalfHeight;
  camera.nearClip = 0.1f;
  camera.farClip = 10;
  camera.clear = eg::Camera::Clear::depthOnly;
  camera.cullingMask = eg::layerMask({layer::replayBanner});
  camera.depth = 100;  // over the menus

  eg::Node& label = world.createNode("ReplayBannerText", &root);
  label.setLayer(layer::replayBanner);
  const float halfWidth = kViewHalfHeight * eg::Screen::aspect();
  label.setLocalPosition({-halfWidth + kMargin, kViewHalfHeight - kMargin, 5});
  auto& text = label.add<eg::TextMesh>(bannerText(speed), kTextSize, kBannerColor);
  text.setAnchor(eg::TextAnchor::upperLeft);
  text.setAlignment(eg::TextAlignment::left);
}

}  // namespace content
