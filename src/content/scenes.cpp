#include "content/scenes.h"

namespace content {

void registerStartupScene();
void registerPlayScene();

void registerScenes() {
  registerStartupScene();
  registerPlayScene();
}

}  // namespace content
