// Resolving the data directory.
#include "engine/platform/data_dir.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/platform/platform.h"

namespace eg {
namespace fs = std::filesystem;

// Turns an optional directory name into the base path for the game's files; resolve creates a
// named directory, while locate leaves the disk alone.
DataDir DataDir::resolve(const std::string& explicitDir) {
  if (explicitDir.empty()) return DataDir(platform::userDataPath("EdgeGunner", "EdgeGunner"));
  std::error_code ec;
  fs::create_directories(explicitDir, ec);
  if (ec || !fs::is_directory(explicitDir))
    log::error("Data directory: cannot create " + explicitDir + " (" +
               (ec ? ec.message() : std::string("a file is in the way")) + ")");
  // The path is kept even after a failure, so path() alone does not prove the directory exists.
  return DataDir(explicitDir);
}

DataDir DataDir::locate(const std::string& explicitDir) {
  if (explicitDir.empty()) return DataDir(platform::userDataPathWithoutMaking("EdgeGunner", "EdgeGunner"));
  return DataDir(explicitDir);
}

std::string DataDir::file(const char* name) const {
  // Joining an empty path with "runs" would give the relative path "runs".
  return path_.empty() ? std::string() : (fs::path(path_) / name).string();
}

}  // namespace eg
