// The frame loop on a thread of our own: sleep to the target frame rate.
#include <SDL.h>

#include "engine/core/time.h"
#include "engine/platform/sdl/sdl_backend.h"

namespace eg::platform {

namespace {
// Sleeps until `deadline` plus one frame and returns that as the next
// deadline. Vsync, when on, has already waited most of it.
Uint64 paceTo(Uint64 deadline, Uint64 frameTicks) {
  const Uint64 next = deadline + frameTicks;
  const Uint64 now = SDL_GetPerformanceCounter();
  if (now >= next) return now - next > frameTicks ? now : next;
  SDL_Delay(static_cast<Uint32>((next - now) * 1000 / SDL_GetPerformanceFrequency()));
  return next;
}
}  // namespace

void runFrames(const std::function<bool()>& frame) {
  const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
  Uint64 deadline = SDL_GetPerformanceCounter();  // when the next frame is due
  while (frame()) deadline = paceTo(deadline, ticksPerSecond / static_cast<Uint64>(Time::targetFrameRate()));
}

}  // namespace eg::platform
