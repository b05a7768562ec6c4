// The play scene's menu layer: the root at the menu camera's plane, and on
// it the title screen, the menu buttons, the meters, the star panel, the
// rank and name screens, the banners and the HUD.
#include "content/gun_wall.h"
#include "content/play_scene_parts.h"
#include "content/ui_layout.h"
#include "play/controller.h"

namespace content {

void addMenusAndHud(eg::World& world, ShooterPlaySceneController& c) {
  eg::Node& root = ui::node(world, nullptr, "MenuRoot");
  ui::makeMenuCamera(root);
  addHud(root, c);
  addSideScreens(root, c);
}

}  // namespace content
