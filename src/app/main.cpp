// Edge Gunner: parses the command line, opens the platform services, builds
// the engine and runs the start-up scene, headless or in a window.
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"
#include "engine/platform/data_dir.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto parsed = eg::app::parseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "%s\n", parsed.error.c_str());
    return 2;
  }
  const auto& options = parsed.options;
  if (options.help) {
    std::fputs(eg::app::usage(eg::DataDir::locate(options.dataDir).path()).c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("edgegunner %s\n", EG_VERSION);
    return 0;
  }
  return eg::app::runGame(options);
}
