#include "content/scenes.h"

namespace content {

void registerScenes() {
  registerStartupScene();
  registerPlayScene();
  registerClassicPlayScene();
}

}  // namespace content
