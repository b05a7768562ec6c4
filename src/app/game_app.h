// Runs the game for one set of options: services, engine, scenes, loop.
#pragma once
#include "app/options.h"

namespace eg::app {

// Exit code of a run whose data directory another game process is using.
inline constexpr int kExitDataDirInUse = 4;

// Returns the process exit code.
int runGame(const AppOptions& options);

}  // namespace eg::app
