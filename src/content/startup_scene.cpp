// The start-up scene: the loading controller and a busy indicator in the
// middle of the screen, drawn by a menu camera that clears to the sky.
#include "content/scenes.h"
#include "content/sounds.h"
#include "content/ui_layout.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "state/loading_scene_controller.h"
#include "state/scene_names.h"

namespace content {

namespace {
void buildStartupScene(eg::World& world) {
  // The sound manager made here survives every later scene load.
  createSoundManager(world);
  world.createNode("LoadingSceneController").add<LoadingSceneController>();
  eg::Node& menuRoot = ui::node(world, nullptr, "MenuRoot");
  ui::makeMenuCamera(menuRoot).get<eg::Camera>()->clear = eg::Camera::Clear::color;
  ui::makeLoadingSpinner(menuRoot, eg::Vec3{0});
}
}  // namespace

void registerStartupScene() { eg::World::registerScene(GameScenes::kStartup, buildStartupScene); }

}  // namespace content
