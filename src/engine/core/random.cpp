#include "engine/core/random.h"

#include <cstdio>

namespace eg {
namespace {
std::mt19937_64 gen{0x5eed5eedULL};
}

std::mt19937_64& Random::engine() { return gen; }

void Random::seed(uint64_t s) { gen.seed(s); }

float Random::range(float lo, float hi) {
  // 24 random bits over 2^24 steps, so both ends are reachable.
  constexpr uint32_t steps = 1u << 24;
  const uint32_t r = static_cast<uint32_t>(gen() >> 40) % (steps + 1);
  const float t = static_cast<float>(r) / static_cast<float>(steps);
  return lo + (hi - lo) * t;
}

int Random::range(int lo, int hi) {
  if (hi <= lo) return lo;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  return static_cast<int>(lo + static_cast<int64_t>(gen() % span));
}

std::string Random::uuid() {
  // Identifiers must differ between installs even when the game runs with a
  // fixed --seed, so they come from the system's entropy, not from `gen`.
  static std::mt19937_64 idGen{(uint64_t{std::random_device{}()} << 32) ^ std::random_device{}()};
  uint64_t a = idGen(), b = idGen();
  a = (a & 0xffffffffffff0fffULL) | 0x0000000000004000ULL;  // version 4
  b = (b & 0x3fffffffffffffffULL) | 0x8000000000000000ULL;  // variant 1
  char text[37];
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                static_cast<unsigned>((a >> 16) & 0xffff), static_cast<unsigned>(a & 0xffff),
                static_cast<unsigned>(b >> 48), static_cast<unsigned long long>(b & 0xffffffffffffULL));
  return text;
}

}  // namespace eg
