// Blocks in size classes, for allocators that must not touch the heap in
// steady play (coroutine frames, Bullet's memory). A freed block goes on its
// class's free list and is handed out again. Each class's first blocks are
// carved in turn from one region reserved when the pool is made, so the
// first busy moment of a class finds its room waiting; pages never handed
// out are never touched. Past the reserve a block comes from the heap and
// joins the lists when freed. Nothing goes back to the heap. One thread.
#pragma once
#include <cstddef>
#include <vector>

namespace eg {

class BlockPool {
public:
  struct SizeClass {
    std::size_t bytes;     // a multiple of 16
    std::size_t reserved;  // blocks set aside up front
  };
  explicit BlockPool(const std::vector<SizeClass>& classes);
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;
  // Frees the region and the heap blocks on the free lists; blocks still
  // handed out must not be used after. (The engine's pools are never
  // destroyed: blocks may be freed by statics that outlive everything.)
  ~BlockPool();

  void* allocate(std::size_t sizeClass);
  void release(void* block, std::size_t sizeClass);

private:
  struct FreeBlock {
    FreeBlock* next;
  };
  struct Class {
    std::size_t bytes;
    FreeBlock* free = nullptr;
    std::byte* next = nullptr;  // the next block never handed out
    std::byte* end = nullptr;
  };
  std::vector<Class> classes_;
  std::byte* region_ = nullptr;
  std::byte* regionEnd_ = nullptr;
};

}  // namespace eg
