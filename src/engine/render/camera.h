// Cameras: what the scene looks like from a node, and the way back from a
// pixel to a ray for presses.
//
// A camera looks along its node's +Z with +Y up, through a left-handed
// perspective (or orthographic) projection. Cameras draw in order of `depth`,
// lower first: the main camera clears to its background colour and draws
// the world; a menu camera with a higher depth clears only depth and draws
// the menu layer on top. Presses test cameras in the opposite order, so the
// menu camera gets first go.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eg {

// Linear fog: none up to `start` from the camera, all fog colour at `end`.
struct Fog {
  bool enabled = false;
  Color color = Color::grey();
  float start = 20;
  float end = 120;
};

struct Ray {
  Vec3 origin{0};
  Vec3 direction{kForward};  // unit length
  Vec3 at(float distance) const { return origin + direction * distance; }
};

// Bit i set: layer i (0..31) is drawn.
using LayerMask = uint32_t;
// The mask of the listed layers; layers outside 0..31 are left out.
constexpr LayerMask layerMask(std::initializer_list<int> layers) {
  LayerMask m = 0;
  for (int l : layers)
    if (l >= 0 && l < 32) m |= 1u << l;
  return m;
}

class Camera : public Component {
public:
  enum class Clear { color, depthOnly, nothing };

  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view's height in world units
  Clear clear = Clear::color;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  LayerMask cullingMask = 0xFFFFFFFFu;
  int depth = 0;
  Fog fog;

  bool drawsLayer(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u) != 0; }
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix(float aspect) const;

  // `pixel` counts from the top-left corner of a target `width` x `height`.
  Ray viewportPointToRay(Vec2 pixel, int width, int height) const;
  // The same on the Screen.
  Ray screenPointToRay(Vec2 pixel) const;
  // Pixel position (from the top-left) of a world point; z is its distance
  // in front of the camera (negative behind it).
  Vec3 worldToScreenPoint(Vec3 world) const;

  // The camera tagged "MainCamera", else the active camera drawn first;
  // null when the current world has none.
  static Camera* main();
  // The active cameras of a world, in drawing order (by depth).
  static std::vector<Camera*> inDrawingOrder(const World& world);
  // The same into `out` (cleared first), which keeps its room: no allocation
  // once it has held as many cameras.
  static void inDrawingOrder(const World& world, std::vector<Camera*>& out);

protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace eg
