// The level part of the play scene.
#include "content/shooter_level.h"

#include "content/collision_layers.h"
#include "content/color_schemes.h"
#include "content/templates.h"

namespace content {

ShooterLevelManager& addShooterLevel(eg::World& world) {
  applyCollisionLayers();
  // Created first, so the schemes are registered when the manager starts.
  addColorSchemeLoaders(world);
  catchVolume(world, {-kCatchVolumeHalfWidth, kCatchVolumeTop - 10, -kCatchVolumeHalfWidth},
              {kCatchVolumeHalfWidth, kCatchVolumeTop, kCatchVolumeHalfWidth});
  eg::Node& start = world.createNode("SnippetBuildingStartingPoint");
  eg::Node& end = world.createNode("SnippetBuildingEndPoint");
  auto& manager = world.createNode("ShooterLevelManager").add<ShooterLevelManager>();
  manager.templates = levelTemplates();
  manager.snippetBuildingStartingPoint = &start;
  manager.snippetBuildingEndPoint = &end;
  return manager;
}

}  // namespace content
