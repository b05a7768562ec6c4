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
#include <vector>

#include "engine/core/block_pool.h"

namespace eg::detail {

namespace {

// Each block starts with its size class; 16 bytes keep Bullet's alignment.
constexpr std::size_t kHeader = 16;
constexpr std::size_t kSmallest = 16;
constexpr int kClasses = 13;  // 16 bytes to 64 KB; larger blocks go straight to the heap

std::size_t classBytes(int k) { return kSmallest << k; }

struct Pool {
  std::mutex mutex;  // Bullet runs on the main thread; the lock only keeps this honest
  // Set aside up front: the small blocks Bullet takes inside a step (tree
  // nodes, pair and manifold lists) by the thousand, fewer larger ones.
  BlockPool blocks{[] {
    std::vector<BlockPool::SizeClass> classes;
    for (int k = 0; k < kClasses; ++k) {
      const std::size_t bytes = classBytes(k);
      classes.push_back({bytes, bytes <= 256 ? 2048u : bytes <= 1024 ? 1024u : bytes <= 8192 ? 32u : 4u});
    }
    return classes;
  }()};
};

// Never destroyed: Bullet objects may outlive every other static.
Pool& pool() {
  static Pool* all = new Pool;
  return *all;
}

int sizeClass(std::size_t bytes) {
  int k = 0;
  for (std::size_t size = kSmallest; size < bytes && k < kClasses; size <<= 1) ++k;
  return k;  // kClasses: too large for the lists
}

void* allocate(std::size_t size) {
  const std::size_t bytes = size + kHeader;
  const int k = sizeClass(bytes);
  void* block;
  if (k < kClasses) {
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    block = p.blocks.allocate(static_cast<std::size_t>(k));
  } else {
    block = ::operator new(bytes);
  }
  *static_cast<int*>(block) = k;
  return static_cast<std::byte*>(block) + kHeader;
}

void release(void* memory) {
  if (!memory) return;
  void* block = static_cast<std::byte*>(memory) - kHeader;
  const int k = *static_cast<int*>(block);
  if (k >= kClasses) return ::operator delete(block);
  Pool& p = pool();
  std::lock_guard lock(p.mutex);
  p.blocks.release(block, static_cast<std::size_t>(k));
}

}  // namespace

void installBulletMemory() { btAlignedAllocSetCustom(allocate, release); }

}  // namespace eg::detail
