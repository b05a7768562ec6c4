// The classic play scene "PlayScene": one level file (or one snippet) laid
// out in world coordinates, seen from above and behind, with the button
// that loads it again. The normal flow never enters it; it serves to look
// at a single snippet on its own.
#include "content/collision_layers.h"
#include "content/scenes.h"
#include "content/template_parts.h"
#include "content/templates.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/primitives.h"
#include "level/level_loader.h"

namespace content {
namespace {

void buildClassicPlayScene(eg::World& world) {
  applyCollisionLayers();
  eg::Node& cameraNode = world.createNode("MainCamera");
  cameraNode.setTag("MainCamera");
  cameraNode.setPosition({0, 30, -22});
  cameraNode.setEulerAngles({48, 0, 0});
  auto& camera = cameraNode.add<eg::Camera>();
  camera.fieldOfView = 60;
  camera.farClip = 500;

  eg::Node& sun = world.createNode("Sun");
  sun.setEulerAngles({50, 30, 0});
  sun.add<eg::Light>().intensity = 0.7f;

  eg::Node& button = world.createNode("NextLevelButton");
  button.setLayer(layer::menus);
  button.setPosition({0, 8, -4});
  auto& next = button.add<NextLevelButton>();
  next.mesh = &parts::show(button, parts::shared("nextLevelButton", [] { return eg::primitives::cube(2); }),
                           {0.95f, 0.75f, 0.1f, 1});
  parts::box(button, eg::Vec3{2});

  world.createNode("LevelLoader").add<LevelLoader>().templates = levelTemplates();
}

}  // namespace

void registerClassicPlayScene() { eg::World::registerScene("PlayScene", buildClassicPlayScene); }

}  // namespace content
