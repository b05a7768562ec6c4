// SDL text input, the per-user data path and the end of the run.
#include <SDL.h>

#include <cstdlib>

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

// SDL makes the directory as it names it. On desktop Unix its rule is the
// XDG one (XDG_DATA_HOME, else ~/.local/share, then org/app), followed
// here without making anything; elsewhere only SDL knows the place.
std::string userDataPathWithoutMaking(const std::string& org, const std::string& app) {
#if defined(__unix__) && !defined(__ANDROID__)
  const char* const xdg = std::getenv("XDG_DATA_HOME");
  const char* const home = std::getenv("HOME");
  std::string base = xdg ? xdg : home ? std::string(home) + "/.local/share" : std::string();
  if (base.empty()) return userDataPath(org, app);  // SDL says why there is none
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/" + (org.empty() ? app : org + "/" + app);
#else
  return userDataPath(org, app);
#endif
}

std::string executableDir() {
  char* const base = SDL_GetBasePath();
  if (!base) return {};
  std::string path = base;
  SDL_free(base);
  return path;
}

// Every file the game ships is on disk from the start.
Availability fileWhenNeeded(const std::string&) { return Availability::readNow; }

void persistUserData() {}  // files are on disk as soon as written

}  // namespace eg::platform
