// Bullet's memory: size-class free lists in front of the heap. Bullet asks
// for memory inside every step (broadphase tree nodes as bodies fall asleep
// and wake, the step's lists of predicted contacts, compound pairs' manifold
// arrays) and gives it back soon after; the lists hand the same blocks out
// again, so steady play does not touch the heap. A block never returns to
// the heap: the lists hold what the busiest moment needed.
#include "engine/physics/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <mutex>
#include <new>

namespace eg::detail {

namespace {

// Each block starts with its size class; 16 bytes keep Bullet's alignment.
constexpr std::size_t kHeader = 16;
constexpr std::size_t kSmallest = 16;
constexpr int kClasses = 13;  // 16 bytes to 64 KB; larger blocks go straight to the heap

struct FreeBlock {
  FreeBlock* next;
};

struct FreeLists {
  std::mutex mutex;  // Bullet runs on the main thread; the lock only keeps this honest
  FreeBlock* heads[kClasses] = {};
};

// Never destroyed: Bullet objects may outlive every other static.
FreeLists& lists() {
  static FreeLists* all = new FreeLists;
  return *all;
}

int sizeClass(std::size_t bytes) {
  int k = 0;
  for (std::size_t size = kSmallest; size < bytes && k < kClasses; size <<= 1) ++k;
  return k;  // kClasses: too large for the lists
}

std::size_t classBytes(int k) { return kSmallest << k; }

void* allocate(std::size_t size) {
  const std::size_t bytes = size + kHeader;
  const int k = sizeClass(bytes);
  void* block = nullptr;
  if (k < kClasses) {
    FreeLists& l = lists();
    std::lock_guard lock(l.mutex);
    if (FreeBlock* head = l.heads[k]) {
      l.heads[k] = head->next;
      block = head;
    }
  }
  if (!block) block = ::operator new(k < kClasses ? classBytes(k) : bytes);
  *static_cast<int*>(block) = k;
  return static_cast<std::byte*>(block) + kHeader;
}

void release(void* memory) {
  if (!memory) return;
  void* block = static_cast<std::byte*>(memory) - kHeader;
  const int k = *static_cast<int*>(block);
  if (k >= kClasses) return ::operator delete(block);
  FreeLists& l = lists();
  std::lock_guard lock(l.mutex);
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = l.heads[k];
  l.heads[k] = freed;
}

}  // namespace

void installBulletMemory() { btAlignedAllocSetCustom(allocate, release); }

}  // namespace eg::detail
