// A fresh world and engine for one test, with time reset and a fixed seed.
#pragma once
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace eg::test {

struct Headless {
  Headless(uint64_t seed = 1234) {
    Time::reset();
    Random::seed(seed);
  }
  World world;
  Engine engine{world};
  void frames(int n) { engine.runHeadless(n); }
};

}  // namespace eg::test
