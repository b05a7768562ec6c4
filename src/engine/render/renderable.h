// The base of every component that a camera can draw (mesh renderers, text,
// trails, particles, overlays). Enabled ones on active nodes are listed for
// the renderer, which asks each for its pieces once per camera and frame.
#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/render/draw_list.h"

namespace eg {

class Renderable : public Component {
public:
  // Adds what this component shows to the camera's list. Only called for
  // components that are active and on a layer the camera draws.
  virtual void collect(const ViewInfo& view, DrawList& out) = 0;

  // The active renderables of `world`, in no set order.
  static const std::vector<Renderable*>& activeIn(const World& world);

protected:
  void onEnable() final;
  void onDisable() final;

private:
  std::size_t slot_ = 0;
};

}  // namespace eg
