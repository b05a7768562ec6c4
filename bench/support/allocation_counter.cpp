// The counter behind heapAllocations(): the global operator new replaced by
// a counting one over malloc. Bullet's memory comes from the engine's free
// lists, which take their blocks from operator new, so it is counted too.
#include "allocation_counter.h"

#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
uint64_t allocations = 0;  // the benchmarks allocate on one thread only
bool recording = false;

std::FILE* stacksFile() {
  static std::FILE* out = [] {
    const char* path = std::getenv("EG_ALLOC_STACKS");
    return path ? std::fopen(path, "w") : nullptr;
  }();
  return out;
}

// backtrace() itself allocates with malloc only (not counted), once.
void recordStack() {
  std::FILE* out = stacksFile();
  if (!out) return;
  recording = false;  // no stacks of the recording's own allocations
  void* frames[32];
  const int n = backtrace(frames, 32);
  std::fputs("allocation\n", out);
  std::fflush(out);  // the frames go straight to the descriptor
  backtrace_symbols_fd(frames, n, fileno(out));
  recording = true;
}

void count() {
  ++allocations;
  if (recording) recordStack();
}

void* countedMalloc(std::size_t n) {
  count();
  return std::malloc(n ? n : 1);
}
}  // namespace

uint64_t bench::heapAllocations() { return allocations; }
void bench::recordAllocationStacks(bool on) { recording = on; }
void bench::closeAllocationStacks(bool kept) {
  if (std::FILE* out = stacksFile()) std::fputs(kept ? "kept\n" : "dropped\n", out);
}

void* operator new(std::size_t n) {
  if (void* p = countedMalloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, std::align_val_t a) {
  count();
  const std::size_t align = static_cast<std::size_t>(a);
  if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
// GCC sees operator new as a builtin and flags free() on its result, not
// knowing new is replaced by malloc just above.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
