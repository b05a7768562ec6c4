#include "engine/core/block_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace eg::test {
namespace {

TEST(BlockPool, BlocksDoNotOverlapFreedOnesComeBackAndThereIsRoomPastTheReserve) {
  BlockPool pool({{16, 2}, {64, 1}});
  struct Held {
    void* block;
    std::size_t sizeClass, bytes;
  };
  // Two past the reserves (the third 16 and the second 64) come from the heap.
  std::vector<Held> held;
  for (int i = 0; i < 3; ++i) held.push_back({pool.allocate(0), 0, 16});
  for (int i = 0; i < 2; ++i) held.push_back({pool.allocate(1), 1, 64});
  for (std::size_t i = 0; i < held.size(); ++i) std::memset(held[i].block, int(i + 1), held[i].bytes);
  for (std::size_t i = 0; i < held.size(); ++i) {
    const auto* bytes = static_cast<const unsigned char*>(held[i].block);
    for (std::size_t b = 0; b < held[i].bytes; ++b) ASSERT_EQ(bytes[b], i + 1) << "block " << i << " overlaps another";
  }
  // Freed blocks are handed out again, the last freed first, from either source.
  pool.release(held[0].block, 0);
  pool.release(held[2].block, 0);
  EXPECT_EQ(pool.allocate(0), held[2].block);
  EXPECT_EQ(pool.allocate(0), held[0].block);
  // The pool frees what it holds: everything goes back before it is destroyed.
  for (const Held& h : held) pool.release(h.block, h.sizeClass);
}

}  // namespace
}  // namespace eg::test
