// The play scene "ShooterLevelScene".
#include "content/scenes.h"
#include "engine/core/world.h"

namespace content {

namespace {
void buildPlayScene(eg::World& world) { world.createNode("PlaySceneRoot"); }
}  // namespace

void registerPlayScene() { eg::World::registerScene(kPlayScene, buildPlayScene); }

}  // namespace content
