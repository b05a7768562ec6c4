// libFuzzer target for the settings loader: any text as the player's
// settings.json, loaded over the shipped defaults the way the game loads
// it. Nothing may throw, crash or hit undefined behaviour, and every getter
// must still answer with a value it accepts.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/settings.h"
#include "engine/platform/text_resource.h"

// The fuzzer names its files itself, so it never asks the system where the
// data directory or the program is; these stand in for the system backend,
// which the target does not link.
namespace eg::platform {
std::string userDataPath(const std::string&, const std::string&) { return {}; }
std::string userDataPathWithoutMaking(const std::string&, const std::string&) { return {}; }
std::string executableDir() { return {}; }
}  // namespace eg::platform

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

// One scratch file for the whole run, rewritten for every input.
const std::string& scratchFile() {
  static const std::string path = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "eg-fuzz-settings-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd >= 0) close(fd);
    return pattern;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eg::log::setQuiet(true);
  const std::string& path = scratchFile();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  const eg::Settings s = eg::Settings::load(eg::assetsRoot() + "/settings.json", path);
  const float dpi = s.densityOverride();
  require(dpi == 0 || (dpi >= 50 && dpi <= 1000));
  s.attribution();
  s.titleWords();
  require(std::isfinite(s.getFloat("display.densityOverride", 1)));
  require(std::isfinite(s.getFloat("title", 1)));
  s.getInt("display.densityOverride", 0);
  s.getBool("a.b.c", false);
  s.getString("attribution.developerKey", "");
  return 0;
}
