// The golden determinism run as a program of its own, for the builds that
// have no test framework: the browser build compiles it for node, and the
// native tests run it there to show both builds simulate bit for bit alike.
// Prints one JSON line; exits 0 when the hash is kGolden, 1 when not.
#include <cstdio>

#include "engine/core/log.h"
#include "play/golden_scenario.h"

int main() {
  eg::log::setConsoleLevel(eg::log::Level::warning);  // the JSON line alone, unless something is wrong
  const eg::test::GoldenRun run = eg::test::playGoldenScenario();
  std::printf(
      "{\"hash\":\"%s\",\"golden\":\"%s\",\"stillPlaying\":%s,\"distanceTravelled\":%.3f,\"blocksCaught\":%d}\n",
      eg::test::hex(run.hash).c_str(), eg::test::hex(eg::test::kGolden).c_str(), run.stillPlaying ? "true" : "false",
      run.distanceTravelled, run.blocksCaught);
  return run.hash == eg::test::kGolden && run.stillPlaying ? 0 : 1;
}
