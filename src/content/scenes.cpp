#include "content/scenes.h"

namespace content {

void registerStartupScene();
void registerPlayScene();
void registerClassicPlayScene();

void registerScenes() {
  registerStartupScene();
  registerPlayScene();
  registerClassicPlayScene();
}

}  // namespace content
