// A ribbon that follows its node, fading over `time` seconds of game time:
// the streak behind a bullet.
//
// Each frame the trail drops points older than `time` and, while emitting,
// adds the node's position once it has moved `minVertexDistance`. The ribbon
// turns to face the camera; its width runs from `startWidth` at the head to
// `endWidth` at the tail, times `widthMultiplier`, its colour from
// `startColor` to `endColor`. Disabling the component (setEnabled(false))
// switches the rendering off: no drawing and no new points, the old ones
// kept. Points can be read and moved, so a pooled bullet's trail can be
// collapsed onto its new start before it is shown again.
#pragma once
#include <vector>

#include "engine/render/material.h"
#include "engine/render/renderable.h"

namespace eg {

class Trail : public Renderable {
public:
  float time = 0.25f;
  float startWidth = 0.2f;
  float endWidth = 0;
  float widthMultiplier = 1;
  Color startColor = Color::white();
  Color endColor{1, 1, 1, 0};
  float minVertexDistance = 0.1f;
  bool emitting = true;
  MaterialRef material = Material::defaultTransparentUnlit();

  int positionCount() const { return static_cast<int>(points_.size()); }
  Vec3 position(int index) const;
  // Out-of-range indices are ignored.
  void setPosition(int index, Vec3 position);
  void setPositions(const std::vector<Vec3>& positions);
  void clear() { points_.clear(); }

  Trail();
  void onFrame() override;
  void collect(const ViewInfo& view, DrawList& out) override;

private:
  struct Point {
    Vec3 position;
    double born;  // game time
  };
  static constexpr std::size_t kReservedPoints = 32;  // a shot's trail at 60 frames a second
  std::vector<Point> points_;                         // oldest first
};

}  // namespace eg
