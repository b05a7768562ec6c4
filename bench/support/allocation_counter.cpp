// The counter behind heapAllocations(): the global operator new replaced by
// a counting one over malloc. Bullet's memory comes from the engine's free
// lists, which take their blocks from operator new, so it is counted too.
#include "allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {
uint64_t allocations = 0;  // the benchmarks allocate on one thread only

void* countedMalloc(std::size_t n) {
  ++allocations;
  return std::malloc(n ? n : 1);
}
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
