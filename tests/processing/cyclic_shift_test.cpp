/*
 * Checks the cyclic shift of a single row and the slant that shifts each row of an area by its row
 * number. The slant runs on a LevelGrid whose levels equal their sample positions, so a level read
 * back tells where it came from.
 */
#include "processing/cyclic_shift.h"

#include <gtest/gtest.h>

#include "processing/level_grid.h"

namespace vx {
namespace {

using testing::cell;
using testing::LevelGrid;
using testing::row_of;
using testing::Rows;

TEST(CyclicShift, MovesWithATrueModulo) {
  const std::vector<std::uint8_t> from{1, 2, 3, 4, 5};
  struct Case {
    long long shift;
    std::vector<std::uint8_t> expected;
  };
  // A positive shift moves levels to the right. With five levels 12 acts as 2, and -98304 acts as
  // 1, because -98304 + 5 * 19661 = 1.
  for (const Case& c :
       {Case{0, {1, 2, 3, 4, 5}}, Case{1, {5, 1, 2, 3, 4}}, Case{-1, {2, 3, 4, 5, 1}},
        Case{12, {4, 5, 1, 2, 3}}, Case{-98304, {5, 1, 2, 3, 4}}}) {
    std::vector<std::uint8_t> to(5);
    shift_cyclic(from, to, c.shift);
    EXPECT_EQ(to, c.expected) << c.shift;
  }
}

TEST(Slant, EachRowLeansOneMoreSample) {
  for (bool left : {false, true}) {
    LevelGrid area = LevelGrid::of(12, 10, [](int, int s) { return s; });
    ASSERT_TRUE(slant_area(area, 12, 10, left));
    for (int r = 0; r < 12; ++r)
      for (int x = 0; x < 10; ++x) {
        int from = left ? (x + r) % 10 : ((x - r) % 10 + 10) % 10;
        EXPECT_EQ(cell(area.rows(), r, x), from) << r << "," << x;
      }
    // The eleventh row is back where it was.
    EXPECT_EQ(row_of(area.rows(), 10), row_of(area.rows(), 0));
  }
}

TEST(Slant, StopKeepsTheRowsDone) {
  LevelGrid area = LevelGrid::of(4, 3, [](int, int s) { return s; });
  // Polls count from 0, so the third one stops the run: row 1 is already shifted by one, while row
  // 2, which would become 1, 2, 0, is untouched.
  area.stop_at_poll = 2;
  EXPECT_FALSE(slant_area(area, 4, 3, false));
  EXPECT_EQ(row_of(area.rows(), 1), (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(row_of(area.rows(), 2), (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace vx
