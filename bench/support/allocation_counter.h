// Counts heap allocations in a benchmark program: every operator new and
// every Bullet allocation. A program that calls heapAllocations() links the
// counter in (and with it the replaced operator new); others are untouched.
#pragma once
#include <cstdint>

namespace bench {

// Allocations made since the program started.
uint64_t heapAllocations();

}  // namespace bench
