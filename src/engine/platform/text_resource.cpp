// Text resources from the assets directory.
#include "engine/platform/text_resource.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/regular_file.h"

namespace eg {
namespace {

// An installed game keeps its assets at <prefix>/share/edgegunner/assets
// beside <prefix>/bin; a game run from its build tree uses the source's.
std::string defaultRoot() {
  if (const std::string bin = platform::executableDir(); !bin.empty()) {
    const std::filesystem::path installed = std::filesystem::path(bin) / ".." / "share" / "edgegunner" / "assets";
    std::error_code ec;
    if (std::filesystem::is_directory(installed / "ShooterSnippets", ec))
      return std::filesystem::weakly_canonical(installed, ec).string();
  }
  return EG_ASSETS_DIR;
}

std::string& root() {
  static std::string assets = defaultRoot();
  return assets;
}

bool isSafeName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  if (name.find('\\') != std::string_view::npos) return false;
  if (name.find('\0') != std::string_view::npos) return false;
  return name.find("..") == std::string_view::npos;
}

// Shows a refused name without letting its bytes break the log line.
std::string printable(std::string_view name) {
  std::string out;
  for (const char c : name) out += (c >= 0x20 && c != 0x7f) ? std::string(1, c) : "?";
  return out;
}

}  // namespace

const std::string& assetsRoot() { return root(); }
void setAssetsRoot(std::string assets) { root() = std::move(assets); }

std::optional<std::string> loadTextResource(std::string_view name) {
  if (!isSafeName(name)) {
    log::error("Text resource refused: \"" + printable(name) + "\" is not a plain resource name");
    return std::nullopt;
  }
  return readTextFile((std::filesystem::path(root()) / (std::string(name) + ".txt")).string());
}

std::optional<std::string> readTextFile(const std::string& path) {
  RegularFileError error;
  std::optional<std::string> text = readRegularFile(path, error);
  if (!text && !error.missing) log::error("Text file skipped: " + path + " is " + error.reason);
  return text;
}

}  // namespace eg
