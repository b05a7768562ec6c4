#include "content/replay_banner.h"

#include <cmath>
#include <cstdio>

#include "content/collision_layers.h"
#include "engine/render/camera.h"
#include "engine/render/text_mesh.h"

namespace content {

namespace {
constexpr eg::Vec3 kBannerPlace{0, -10000, 0};  // beyond every scene camera's far clip
constexpr float kViewHalfHeight = 10;
constexpr float kTextSize = 0.6f;
constexpr float kMargin = 0.25f;
constexpr float kShadowOffset = 0.05f;
constexpr eg::Color kShadowColor{0.1f, 0.1f, 0.1f, 1};

// A line of the banner at the bottom centre of the view, `offset` from there.
void addLabel(eg::Node& root, const char* name, const std::string& words, eg::Color color, eg::Vec3 offset) {
  eg::Node& label = root.world().createNode(name, &root);
  label.setLayer(layer::replayBanner);
  label.setLocalPosition(eg::Vec3{0, -kViewHalfHeight + kMargin, 0} + offset);
  auto& text = label.add<eg::TextMesh>(words, kTextSize, color);
  text.setAnchor(eg::TextAnchor::lowerCenter);
}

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

  // A dark copy just behind and below keeps it legible on the white fades.
  const std::string words = bannerText(speed);
  addLabel(root, "ReplayBannerShadow", words, kShadowColor, {kShadowOffset, -kShadowOffset, 5.1f});
  addLabel(root, "ReplayBannerText", words, kReplayBannerColor, {0, 0, 5});
}

}  // namespace content
