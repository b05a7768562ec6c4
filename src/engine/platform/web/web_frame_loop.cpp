// Frames on the browser's animation frames: the page's code must return
// to the browser after each one, so the loop is the browser's.
#include <emscripten/emscripten.h>

#include <functional>

#include "engine/core/log.h"
#include "engine/platform/web/web_backend.h"

namespace eg::platform {

namespace {
std::function<bool()> running;
bool drewFirstFrame = false;

void stop() {
  emscripten_cancel_main_loop();
  running = nullptr;
  log::info("The game has ended; reload the page to play again");
}

void tick(void*) {
  static bool inFrame = false;  // a page event during a frame must not start another
  if (!running || inFrame) return;
  inFrame = true;
  const bool goOn = running();
  inFrame = false;
  if (!goOn) {
    stop();
    return;
  }
  if (!drewFirstFrame) {
    drewFirstFrame = true;
    EM_ASM(if (Module.onPlayable) Module.onPlayable(););
  }
}
}  // namespace

// The browser paces the frames to the display (rAF); this never returns:
// what called it stays in place for the frames to use.
void runFrames(const std::function<bool()>& frame) {
  running = frame;
  emscripten_set_main_loop_arg(tick, nullptr, 0, EM_TRUE);
}

void runFrameNow() { tick(nullptr); }

}  // namespace eg::platform
