// The command line of the game, parsed into one plain record.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eg::app {

struct AppOptions {
  bool headless = false;
  int frames = -1;               // headless: frames to run (-1: until quit)
  std::string dataDir;           // empty: the system's per-user data path
  std::optional<uint64_t> seed;  // fixed random seed
  std::optional<int> level;      // start at this level
  bool autoplay = false;
  int attempts = 3;              // per level
  int levels = 1;                // headless autoplay: levels to complete in one run
  std::optional<int> testSnippet;
  std::string screenshot;        // draw offscreen after the frames and write this PNG
  bool fullscreen = false;
  int width = 540, height = 960;
  bool help = false, version = false;
};

struct ParseResult {
  AppOptions options;
  std::string error;  // non-empty: one line to print, exit code 2
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usage();

}  // namespace eg::app
