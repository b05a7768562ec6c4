// edgegunner-tools: level authoring from the command line.
//   generate [ASSETS]        writes the snippet set and the classic levels (default: the game's assets)
//   validate [ASSETS]        checks every snippet; exit code 1 on any problem
//   level-map L OUT.png      draws level L as assembled, from above
//   replay-info FILE         what a run file holds: its header and length
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "level_map.h"
#include "run_info.h"
#include "snippet_generator.h"
#include "snippet_validator.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: edgegunner-tools generate [ASSETS_DIR]\n"
               "       edgegunner-tools validate [ASSETS_DIR]\n"
               "       edgegunner-tools level-map LEVEL OUT.png\n"
               "       edgegunner-tools replay-info FILE.run\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usage();
  const std::string assets = args.size() > 1 ? args[1] : EG_ASSETS_DIR;
  eg::log::setQuiet(true);

  if (args[0] == "generate") {
    const int written = tools::generateSnippets(assets);
    const int classic = tools::generateClassicLevels(assets);
    std::printf("%d snippet and %d classic level file(s) written under %s\n", written, classic, assets.c_str());
    return 0;
  }
  if (args[0] == "replay-info" && args.size() == 2) return tools::printRunInfo(args[1]);
  if (args[0] == "validate") return tools::validateSnippetSet(assets) == 0 ? 0 : 1;
  if (args[0] == "level-map" && args.size() == 3) {
    int level = 0;
    try {
      level = std::stoi(args[1]);
    } catch (...) {
      return usage();
    }
    if (level < 1) return usage();
    return tools::writeLevelMap(level, args[2]) ? 0 : 1;
  }
  return usage();
}
