// Resolving the data directory.
#include "engine/platform/data_dir.h"

#include <SDL.h>

#include <filesystem>

#include "engine/core/log.h"

namespace eg {
namespace fs = std::filesystem;

namespace {

std::string prefPath() {
  char* const sdlPath = SDL_GetPrefPath("EdgeGunner", "EdgeGunner");
  if (!sdlPath) {
    log::error(std::string("Data directory: the system gives no place to save (") +
               SDL_GetError() + "); nothing will be saved this run");
    return {};
  }
  std::string path = sdlPath;
  SDL_free(sdlPath);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

DataDir DataDir::resolve(const std::string& explicitDir) {
  if (explicitDir.empty()) return DataDir(prefPath());
  std::error_code ec;
  fs::create_directories(explicitDir, ec);
  if (ec || !fs::is_directory(explicitDir))
    log::error("Data directory: cannot create " + explicitDir + " (" +
               (ec ? ec.message() : std::string("a file is in the way")) + ")");
  return DataDir(explicitDir);
}

std::string DataDir::file(const char* name) const {
  return path_.empty() ? std::string() : (fs::path(path_) / name).string();
}

}  // namespace eg
