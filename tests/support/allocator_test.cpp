/*
 * Checks the allocator's running byte total, its printed list of live blocks and the errors raised
 * for a bad pointer or an impossible size. Each test builds its own Allocator, so no count carries
 * over. A request gives a label and a number, which come back in the list; a release gives its own
 * pair, which a tag error reports.
 */
#include "support/allocator.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "support/stops.h"

namespace vx {
namespace {

TEST(Allocator, FreeInAnyOrderKeepsListConsistent) {
  // The first release hits the oldest, middle or newest block in turn; order 1 frees the 20-byte
  // block, then the 10 and the 30.
  for (int order = 0; order < 3; ++order) {
    Allocator a;
    void* blocks[3] = {a.allocate(10, "VANTIX", 1), a.allocate(20, "DISPLAY", 2),
                       a.allocate(30, "IMAGEIO", 3)};
    EXPECT_EQ(a.total_held(), 60u);
    a.release(blocks[order], "X", 9);
    for (int i = 0; i < 3; ++i)
      if (i != order) a.release(blocks[i], "X", 9);
    EXPECT_EQ(a.total_held(), 0u);
    EXPECT_TRUE(a.empty());
  }
}

TEST(Allocator, ListShowsNewestFirst) {
  Allocator a;
  void* first = a.allocate(10, "VANTIX", 11);
  void* second = a.allocate(0, "LABUTIL", 22);
  // The text is compared exactly, so column widths count too.
  EXPECT_EQ(a.list(),
            "Index   Size  File(Line) - total size 10\n"
            "0          0  LABUTIL(22)\n"
            "1         10  VANTIX(11)\n");
  a.release(first, "X", 1);
  a.release(second, "X", 1);
}

TEST(Allocator, ZeroSizeBlockHoldsNothingButIsListed) {
  Allocator a;
  void* p = a.allocate(0, "PLOT", 5);
  EXPECT_EQ(a.total_held(), 0u);
  EXPECT_FALSE(a.empty());
  a.release(p, "PLOT", 6);
}

TEST(Allocator, LargeRequestsAreServed) {
  Allocator a;
  Block block(a, 1 << 20, "IMAGEIO", 7);
  ASSERT_TRUE(block);
  EXPECT_EQ(a.total_held(), 1u << 20);
}

TEST(Allocator, BadTagNamesTheFreeingPlace) {
  Allocator a;
  // Starting 64 bytes in leaves zeroed room inside the array for whatever is read ahead of the
  // pointer, and keeps the 16-byte alignment.
  alignas(16) unsigned char fake[128] = {};
  try {
    a.release(fake + 64, "DISPLAY", 321);
    FAIL() << "no tag error";
  } catch (const MemoryTagError& error) {
    EXPECT_NE(error.report.find("Memory tag error - "), std::string::npos);
    EXPECT_NE(error.report.find(" - DISPLAY(321)\n"), std::string::npos);
    EXPECT_NE(error.report.find("Index   Size  File(Line)"), std::string::npos);
  }
}

TEST(Allocator, ABlockThatCannotBeHadStopsWithTheCallersMessage) {
  Allocator a;
  Block held = take_block_or_stop(a, 16, "MENU", 8, "Not enough memory for fileopt.\n");
  EXPECT_EQ(held.size(), 16u);
  try {
    (void)take_block_or_stop(a, SIZE_MAX, "MENU", 9, "Not enough memory for fileopt.\n");
    FAIL() << "no stop";
  } catch (const FatalStop& stop) {
    EXPECT_EQ(stop.message, "Not enough memory for fileopt.\n");
  }
  // The first block is still alive here, so its 16 bytes are the whole total.
  EXPECT_EQ(a.total_held(), 16u) << "the failed request holds nothing";
}

}  // namespace
}  // namespace vx
