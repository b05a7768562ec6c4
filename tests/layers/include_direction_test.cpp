// Which folder may include which: every dependency arrow points down.
//
// The engine includes nothing of the game, and each engine folder only the
// engine folders it links against. The game's folders stand in layers
// (fx, state, actors, level, ui, play, content, app); a folder includes its
// own and lower layers, and actors and ui reach the play controller only
// through its one named interface, play/controller.h. Each system library
// stays behind the engine folder that owns it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What each folder may include besides itself (and the standard library).
const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"engine/core", {}},
    {"engine/platform", {"engine/core"}},
    {"engine/physics", {"engine/core"}},
    {"engine/render", {"engine/core", "engine/platform"}},
    {"engine/audio", {"engine/core", "engine/platform"}},
    {"engine/input", {"engine/core", "engine/platform", "engine/physics", "engine/render"}},
    {"fx", {"engine"}},
    {"state", {"engine", "fx"}},
    {"actors", {"engine", "fx", "state", "play/controller.h"}},
    {"level", {"engine", "fx", "state", "actors"}},
    {"ui", {"engine", "fx", "state", "actors", "play/controller.h"}},
    {"play", {"engine", "fx", "state", "actors", "level", "ui"}},
    {"content", {"engine", "fx", "state", "actors", "level", "ui", "play"}},
    {"app", {"engine", "fx", "state", "actors", "level", "ui", "play", "content"}},
};

// System headers and the one folder each may appear in. "backend" is any
// backend folder of the platform seam (engine/platform/sdl/, .../web/).
const std::vector<std::pair<std::string, std::string>> kSystemHeaderOwners = {
    {"SDL", "backend"},
    {"emscripten/", "backend"},
    {"epoxy/", "engine/render"},
    {"bt", "engine/physics"},
    {"BulletCollision/", "engine/physics"},
    {"BulletDynamics/", "engine/physics"},
    {"LinearMath/", "engine/physics"},
    {"sqlite3", "engine/platform"},
};

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// "engine/platform/sdl/x.cpp" -> "engine/platform/sdl"; "" outside a backend.
std::string backendOf(const std::string& path) {
  const std::string platform = "engine/platform/";
  if (!startsWith(path, platform)) return "";
  const std::size_t end = path.find('/', platform.size());
  return end == std::string::npos ? "" : path.substr(0, end);
}

// "engine/render/x.h" -> "engine/render"; "play/x.h" -> "play".
std::string folderOf(const std::string& path) {
  const std::size_t first = path.find('/');
  if (first == std::string::npos) return "";
  if (!startsWith(path, "engine/")) return path.substr(0, first);
  const std::size_t second = path.find('/', first + 1);
  return second == std::string::npos ? "" : path.substr(0, second);
}

bool allowed(const std::set<std::string>& rules, const std::string& included) {
  for (const std::string& rule : rules)
    if (included == rule || startsWith(included, rule + "/")) return true;
  return false;
}

// Why `file` (relative to src/) may not include `included`, or nothing.
// `system` is an include in angle brackets; one of ours in angle brackets
// (src/ is on the include path) is held to the same rules as in quotes.
std::optional<std::string> includeViolation(const std::string& file, const std::string& included, bool system) {
  const std::string from = folderOf(file);
  if (system && !kMayInclude.contains(folderOf(included))) {
    for (const auto& [prefix, owner] : kSystemHeaderOwners) {
      const bool inOwner = owner == "backend" ? !backendOf(file).empty() : startsWith(file, owner + "/");
      if (startsWith(included, prefix) && !inOwner)
        return "<" + included + "> belongs behind " + (owner == "backend" ? "a platform backend" : owner + "/");
    }
    return std::nullopt;
  }
  if (const std::string backend = backendOf(included); !backend.empty() && backend != backendOf(file))
    return "a platform backend's own header, outside its folder";
  const std::string to = folderOf(included);
  if (to == from) return std::nullopt;
  const auto rules = kMayInclude.find(from);
  if (rules == kMayInclude.end()) return "a folder the layers do not know: " + from;
  if (allowed(rules->second, included)) return std::nullopt;
  return from + " may not include " + included + " (the arrow points up)";
}

std::vector<std::string> violationsIn(const fs::path& src) {
  static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    const std::string file = fs::relative(entry.path(), src).generic_string();
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      if (auto why = includeViolation(file, m[2], m[1] == "<"))
        found.push_back(file + ":" + std::to_string(number) + ": " + *why);
    }
  }
  return found;
}

TEST(IncludeDirection, EveryArrowInTheTreePointsDown) {
  const auto found = violationsIn(fs::path(EG_SOURCE_DIR) / "src");
  std::string report;
  for (const auto& v : found) report += v + "\n";
  EXPECT_TRUE(found.empty()) << report;
}

TEST(IncludeDirection, UpwardIncludesAreCaught) {
  const struct {
    const char* file;
    const char* included;
    bool system;
    bool ok;
  } cases[] = {
      {"engine/render/renderer.cpp", "play/controller.h", false, false},
      {"engine/core/node.h", "engine/render/mesh.h", false, false},
      {"engine/core/node.h", "state/app_state.h", true, false},
      {"engine/render/renderer.cpp", "engine/core/node.h", true, true},
      {"engine/physics/rigid_body.cpp", "engine/input/input.h", false, false},
      {"engine/input/input.cpp", "engine/render/camera.h", false, true},
      {"engine/input/input.cpp", "engine/platform/sdl/sdl_backend.h", false, false},
      {"engine/platform/sdl/sdl_events.cpp", "engine/platform/sdl/sdl_backend.h", false, true},
      {"engine/platform/data_dir.cpp", "engine/platform/sdl/sdl_backend.h", false, false},
      {"engine/platform/web/web_window.cpp", "engine/platform/sdl/sdl_backend.h", false, false},
      {"engine/platform/web/web_system.cpp", "SDL.h", true, true},
      {"engine/render/renderer.cpp", "emscripten/html5.h", true, false},
      {"engine/input/input.cpp", "SDL.h", true, false},
      {"engine/platform/sdl/sdl_audio.cpp", "SDL.h", true, true},
      {"play/autoplay_bot.cpp", "btBulletDynamicsCommon.h", true, false},
      {"ui/gun_wall.cpp", "epoxy/gl.h", true, false},
      {"state/app_state.cpp", "ui/settings_page.h", false, false},
      {"state/app_state.cpp", "content/scenes.h", false, false},
      {"fx/sound_manager.cpp", "state/app_state.h", false, false},
      {"actors/gun.cpp", "play/controller.h", false, true},
      {"actors/gun.cpp", "play/autoplay_bot.h", false, false},
      {"ui/play_buttons.cpp", "play/controller.h", false, true},
      {"ui/rank_screen.cpp", "level/shooter_level_manager.h", false, false},
      {"level/level_loader.cpp", "actors/block.h", false, true},
      {"play/controller.cpp", "content/scenes.h", false, false},
      {"content/play_scene.cpp", "play/controller.h", false, true},
      {"app/main.cpp", "content/scenes.h", false, true},
      {"state/app_state.cpp", "vector", true, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(!includeViolation(c.file, c.included, c.system).has_value(), c.ok)
        << c.file << " including " << c.included;
}

}  // namespace
