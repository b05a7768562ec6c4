// Runs the game for one set of options: services, engine, scenes, loop.
#pragma once
#include "app/options.h"

namespace eg::app {

// Returns the process exit code.
int runGame(const AppOptions& options);

}  // namespace eg::app
