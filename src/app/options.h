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
  int attempts = 3;  // per level
  int levels = 1;    // headless autoplay: levels to complete in one run
  std::optional<int> testSnippet;
  std::string screenshot;  // draw offscreen after the frames and write this PNG
  bool fullscreen = false;
  int width = 540, height = 960;
  bool verbose = false;   // every log line on the console, not only warnings and errors
  std::string record;     // also write the run to this file
  std::string replay;     // play this run file (or "last") back
  float replaySpeed = 1;  // a replay in a window: times as fast as the run
  bool help = false, version = false;
};

struct ParseResult {
  AppOptions options;
  std::string error;  // non-empty: one line to print, exit code 2
};

ParseResult parseOptions(const std::vector<std::string>& args);
// The help text; `dataDir` is where this run would keep its files.
std::string usage(const std::string& dataDir);

}  // namespace eg::app
