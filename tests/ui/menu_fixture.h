// A headless world with physics, input and the menu camera, for the menu
// components built from their real templates. Fingers go through eg::Input
// at the screen point of a menu node, as a player's would.
#pragma once
#include <gtest/gtest.h>

#include "content/collision_layers.h"
#include "content/ui_layout.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/haptics.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "state/app_state.h"
#include "support/headless.h"

namespace eg::test {

class MenuTest : public ::testing::Test {
protected:
  MenuTest() {
    AppState::resetForNewProcess();
    Screen::reset();
    content::applyCollisionLayers();
    Haptics::setCurrent(&haptics);
    content::ui::makeMenuCamera(root);
  }
  ~MenuTest() override {
    h.world.destroyAll();
    Haptics::setCurrent(nullptr);
  }

  Camera& menuCamera() const { return *root.find("MenuCamera")->get<Camera>(); }
  Vec2 screenPointOf(const Node& n) const {
    const Vec3 p = menuCamera().worldToScreenPoint(n.position());
    return {p.x, p.y};
  }
  // A tap on `n`: down this frame, up the next.
  void tap(const Node& n) {
    input.injectDown(screenPointOf(n));
    h.frames(1);
    input.injectUp(screenPointOf(n));
    h.frames(1);
  }

  Headless h;
  PhysicsSystem physics{h.world};
  Input input{h.world};
  DesktopHaptics haptics;
  Node& root = content::ui::node(h.world, nullptr, "MenuRoot", {0, 500, 0});
};

}  // namespace eg::test
