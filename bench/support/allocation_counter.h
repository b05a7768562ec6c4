// Counts heap allocations in a benchmark program: every operator new (the
// engine's pool for Bullet takes its blocks from there too). A program that calls heapAllocations() links the
// counter in (and with it the replaced operator new); others are untouched.
#pragma once
#include <cstdint>

namespace bench {

// Allocations made since the program started.
uint64_t heapAllocations();

}  // namespace bench
