// The game's one seedable random generator, and random UUIDs.
// Float ranges include both ends; integer ranges exclude the upper end.
#pragma once
#include <cstdint>
#include <random>
#include <string>

namespace eg {

class Random {
public:
  static void seed(uint64_t s);
  // Uniform in [lo, hi], both ends included.
  static float range(float lo, float hi);
  // Uniform in [lo, hi); returns lo when hi <= lo.
  static int range(int lo, int hi);
  // Uniform in [0, 1].
  static float value() { return range(0.0f, 1.0f); }
  // A random UUID in its 36-character lower-case text form (version 4),
  // drawn from system entropy so it never repeats across installs.
  static std::string uuid();
  static std::mt19937_64& engine();
};

}  // namespace eg
