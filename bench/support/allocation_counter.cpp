// The counter behind heapAllocations(): the global operator new replaced by
// a counting one over malloc, and Bullet's allocator pointed at the same.
#include "allocation_counter.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>
#include <new>

namespace {
uint64_t allocations = 0;  // the benchmarks allocate on one thread only

void* countedMalloc(std::size_t n) {
  ++allocations;
  return std::malloc(n ? n : 1);
}

// Installed before main(), so Bullet's own static set-up is counted too.
const bool bulletCounted = [] {
  btAlignedAllocSetCustom([](std::size_t n) { return countedMalloc(n); }, [](void* p) { std::free(p); });
  return true;
}();
}  // namespace

uint64_t bench::heapAllocations() { return allocations; }

void* operator new(std::size_t n) {
  if (void* p = countedMalloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, std::align_val_t a) {
  ++allocations;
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
