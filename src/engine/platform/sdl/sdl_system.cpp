// SDL text input, the per-user data path and the end of the run.
#include <SDL.h>

#include "engine/core/log.h"
#include "engine/platform/sdl/sdl_backend.h"

namespace eg::platform {

void shutdown() { SDL_Quit(); }

bool hasTextInput() {
#if defined(__ANDROID__) || defined(__IPHONEOS__)
  return SDL_HasScreenKeyboardSupport() == SDL_TRUE;
#else
  return true;  // the physical keyboard
#endif
}

void setTextInput(bool on, const std::string&) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;                 // no window: typing comes from tests only
  if (on == (SDL_IsTextInputActive() == SDL_TRUE)) return;  // already as asked
  if (on) SDL_StartTextInput();
  else SDL_StopTextInput();
}

std::string userDataPath(const std::string& org, const std::string& app) {
  char* const sdlPath = SDL_GetPrefPath(org.c_str(), app.c_str());
  if (!sdlPath) {
    log::error(std::string("Data directory: the system gives no place to save (") + SDL_GetError() +
               "); nothing will be saved this run");
    return {};
  }
  std::string path = sdlPath;
  SDL_free(sdlPath);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string executableDir() {
  char* const base = SDL_GetBasePath();
  if (!base) return {};
  std::string path = base;
  SDL_free(base);
  return path;
}

void persistUserData() {}  // files are on disk as soon as written

}  // namespace eg::platform
