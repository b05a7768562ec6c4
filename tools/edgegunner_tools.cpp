// edgegunner-tools: level authoring from the command line.
//   generate [ASSETS]        writes the snippet set and the classic levels (default: the game's assets)
//   validate [ASSETS]        checks every snippet; exit code 1 on any problem
//   level-map L OUT.png      draws level L as assembled, from above
//   first-obstacle [FROM [TO]]  driving time before each level's first obstacle
//                            (default 1-60); exit code 1 when one leaves under 1.5 s
//   icon OUT.png [SIZE]      the desktop icon, drawn from the first gun model (default 256)
//   replay-info FILE         what a run file holds: its header and length
#include <cstdio>
#include <string>
#include <vector>

#include "app_icon.h"
#include "engine/core/log.h"
#include "first_obstacle.h"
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
               "       edgegunner-tools first-obstacle [FROM [TO]]\n"
               "       edgegunner-tools icon OUT.png [SIZE]\n"
               "       edgegunner-tools replay-info FILE.run\n");
  return 2;
}

// A positive whole number from the command line (level, size); 0 when it is not one.
int positiveNumber(const std::string& text) {
  try {
    std::size_t used = 0;
    const int level = std::stoi(text, &used);
    return used == text.size() && level >= 1 ? level : 0;
  } catch (...) {
    return 0;
  }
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
    const int level = positiveNumber(args[1]);
    if (level < 1) return usage();
    return tools::writeLevelMap(level, args[2]) ? 0 : 1;
  }
  if (args[0] == "first-obstacle" && args.size() <= 3) {
    const int from = args.size() > 1 ? positiveNumber(args[1]) : 1;
    const int to = args.size() > 2 ? positiveNumber(args[2]) : args.size() > 1 ? from : 60;
    if (from < 1 || to < from) return usage();
    return tools::reportFirstObstacles(from, to, tools::kFairStartSeconds) == 0 ? 0 : 1;
  }
  if (args[0] == "icon" && (args.size() == 2 || args.size() == 3)) {
    const int size = args.size() == 3 ? positiveNumber(args[2]) : 256;
    if (size < 16 || size > 1024) return usage();
    return tools::writeAppIcon(args[1], size) ? 0 : 1;
  }
  return usage();
}
