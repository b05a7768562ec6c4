#include "content/scenes.h"

#include "engine/render/screen.h"

namespace content {

void registerScenes() {
  // Every screen is laid out for portrait, up to a tablet's 3:4; a wider
  // window shows that shape centred instead of stretching play sideways.
  eg::Screen::setMaxAspect(3.0f / 4.0f);
  registerStartupScene();
  registerPlayScene();
  registerClassicPlayScene();
}

}  // namespace content
