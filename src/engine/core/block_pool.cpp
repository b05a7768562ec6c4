/*
 * Hands out fixed-size blocks from the cheapest source that has one: a class's free list, then its
 * share of the region, then the heap. Blocks carry no header, so callers must release with the
 * class they allocated with.
 */
#include "engine/core/block_pool.h"

#include <new>

namespace eg {

BlockPool::BlockPool(const std::vector<SizeClass>& classes) {
  std::size_t total = 0;
  for (const SizeClass& c : classes) total += c.bytes * c.reserved;
  region_ = static_cast<std::byte*>(::operator new(total));
  regionEnd_ = region_ + total;
  std::byte* next = region_;
  for (const SizeClass& c : classes) {
    classes_.push_back({c.bytes, nullptr, next, next + c.bytes * c.reserved});
    next += c.bytes * c.reserved;
  }
}

BlockPool::~BlockPool() {
  for (Class& c : classes_)
    for (FreeBlock* f = c.free; f;) {
      FreeBlock* next = f->next;
      // Only blocks outside the region came from the heap one by one; the rest go with the region.
      auto* at = reinterpret_cast<std::byte*>(f);
      if (at < region_ || at >= regionEnd_) ::operator delete(f);
      f = next;
    }
  ::operator delete(region_);
}

void* BlockPool::allocate(std::size_t sizeClass) {
  Class& c = classes_[sizeClass];
  if (FreeBlock* f = c.free) {
    c.free = f->next;
    return f;
  }
  if (c.next != c.end) {
    void* block = c.next;
    c.next += c.bytes;
    return block;
  }
  return ::operator new(c.bytes);
}

void BlockPool::release(void* block, std::size_t sizeClass) {
  Class& c = classes_[sizeClass];
  auto* f = static_cast<FreeBlock*>(block);
  // The link overwrites the start of the block's old contents.
  f->next = c.free;
  c.free = f;
}

}  // namespace eg
