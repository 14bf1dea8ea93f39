/*
 * Takes blocks of zero, 1000 and 3145733 bytes through allocation, writing, reading and freeing,
 * and ends with no blocks held.
 */
#include "support/memory_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vx {
namespace {

TEST(MemoryStore, SmallAndLargeBlocksStartZeroedAndKeepWhatIsWritten) {
  MemoryStore store;
  for (std::uint64_t size :
       {std::uint64_t{0}, std::uint64_t{1000}, std::uint64_t{(3u << 20) + 5}}) {
    StoreBlock block = store.allocate(size);
    ASSERT_TRUE(block.held()) << size;
    EXPECT_EQ(block.kind, StoreKind::kExtended) << size;
    std::span<std::uint8_t> bytes = store.writable_view(block);
    ASSERT_EQ(bytes.size(), size);
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; }))
        << size;
    // An empty span has no last byte, so back() would be undefined for size zero.
    if (size > 0) {
      bytes.back() = 9;
      std::vector<std::uint8_t> last(1);
      ASSERT_EQ(store.read(block, size - 1, last), 0);
      EXPECT_EQ(last[0], 9);
    }
    std::vector<std::uint8_t> beyond(2);
    // Reading from offset size starts just past the end and returns 1, where a good read returns
    // 0.
    EXPECT_EQ(store.read(block, size, beyond), 1);
    store.free(block);
    EXPECT_FALSE(block.held());
    EXPECT_TRUE(store.writable_view(block).empty());
  }
  EXPECT_EQ(store.blocks_held(), 0u);
}

}  // namespace
}  // namespace vx
