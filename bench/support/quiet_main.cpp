// The shared entry of the benchmark programs: the game's log stays quiet so
// it does not mix with the figures. A program with its own main() (a custom
// reporter) simply doesn't pull this one in from the library.
#include <benchmark/benchmark.h>

#include "engine/core/log.h"

int main(int argc, char** argv) {
  eg::log::setQuiet(true);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
