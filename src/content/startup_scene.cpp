// The start-up scene: the loading controller and a busy indicator.
#include "content/scenes.h"
#include "content/sounds.h"
#include "engine/core/world.h"
#include "state/loading_scene_controller.h"
#include "state/loading_spinner.h"

namespace content {

namespace {
void buildStartupScene(eg::World& world) {
  // The sound manager made here survives every later scene load.
  createSoundManager(world);
  world.createNode("LoadingSceneController").add<LoadingSceneController>();
  eg::Node& spinner = world.createNode("LoadingSpinner");
  spinner.add<LoadingSpinner>();
}
}  // namespace

void registerStartupScene() { eg::World::registerScene(kStartupScene, buildStartupScene); }

}  // namespace content
