// Counts heap allocations in a benchmark program: every operator new (the
// engine's pool for Bullet takes its blocks from there too). A program that calls heapAllocations() links the
// counter in (and with it the replaced operator new); others are untouched.
#pragma once
#include <cstdint>

namespace bench {

// Allocations made since the program started.
uint64_t heapAllocations();

// While on, each allocation's call stack is appended to the file named by
// EG_ALLOC_STACKS (one "allocation" line, then one line per frame), to find
// where allocations come from.
void recordAllocationStacks(bool on);
// Closes the stacks recorded since the last call with a "kept" or "dropped"
// line, for a program that decides after a frame whether it counts.
void closeAllocationStacks(bool kept);

}  // namespace bench
