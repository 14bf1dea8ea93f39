/*
 * Checks smear_area, which moves pixels up by their level divided by a divisor. One small area is
 * compared with rows worked out by hand, larger ones with a slow reference that handles one pixel
 * at a time. The other tests cover a stop between rows and areas too small to change.
 */
#include "processing/smear.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "processing/level_grid.h"

namespace vx {
namespace {

using testing::cell;
using testing::LevelGrid;
using testing::row_of;
using testing::Rows;

// The smear as one buffer that is written back whenever a pixel's target
// line changes: slow, and plainly right.
Rows smeared_one_line_at_a_time(Rows rows, int divisor) {
  const int n = static_cast<int>(rows.size());
  for (int i = 0; i < n; ++i) {
    // The row is copied before anything is written, because b may go back to row i while its
    // pixels are still being read.
    const std::vector<int> a = row_of(rows, i);
    std::vector<int> b = a;
    int current = i;
    // The last sample is never moved, so the loop ends one short of it.
    for (std::size_t j = 0; j + 1 < a.size(); ++j) {
      // Row 1 is the highest target, which sends the pixels of row 0 down to it.
      int target = std::max(i - a[j] / divisor, 1);
      if (target != current) {
        row_of(rows, current) = b;
        b = row_of(rows, target);
        current = target;
      }
      b[j] = a[j];
    }
    // The last target's buffer has not been written back by the loop.
    row_of(rows, current) = b;
  }
  return rows;
}

TEST(Smear, BrightPixelsMoveUpByTheirLevel) {
  LevelGrid area({{16, 0, 0}, {0, 0, 0}, {0, 0, 0}, {16, 8, 255}});
  ASSERT_TRUE(smear_area(area, 4, 3, 8));
  // Row 0 goes to row 1; 16 / 8 = 2 rows up, 8 / 8 one; the last sample stays.
  const Rows expected{{16, 0, 0}, {16, 0, 0}, {0, 8, 0}, {16, 8, 255}};
  EXPECT_EQ(area.rows(), expected);
}

TEST(Smear, SameAsMovingOnePixelAtATime) {
  for (int divisor : {8, 16, 24}) {
    LevelGrid area = LevelGrid::of(40, 23, [](int r, int s) { return (r * 131 + s * 71) % 256; });
    const Rows expected = smeared_one_line_at_a_time(area.rows(), divisor);
    ASSERT_TRUE(smear_area(area, 40, 23, divisor));
    EXPECT_EQ(area.rows(), expected) << divisor;
  }
}

TEST(Smear, StopKeepsTheRowsDoneSoFar) {
  LevelGrid area = LevelGrid::of(6, 5, [](int, int) { return 8; });
  area.stop_at_poll = 2;  // rows 0 and 1 smeared
  EXPECT_FALSE(smear_area(area, 6, 5, 8));
  // Rows 0 and 1 take nothing from the rows below until those are smeared, so a two-row area gives
  // the same result.
  Rows two_done =
      smeared_one_line_at_a_time(LevelGrid::of(2, 5, [](int, int) { return 8; }).rows(), 8);
  EXPECT_EQ(row_of(area.rows(), 0), row_of(two_done, 0));
  EXPECT_EQ(row_of(area.rows(), 1), row_of(two_done, 1));
  EXPECT_EQ(row_of(area.rows(), 2), (std::vector<int>(5, 8)));
}

TEST(Smear, OneRowOrOneSampleChangesNothing) {
  // One row has no row 1 to move to, and a single sample is the last one of its row, which stays.
  for (auto [rows, samples] : {std::pair{1, 5}, std::pair{5, 1}}) {
    LevelGrid area = LevelGrid::of(rows, samples, [](int, int) { return 255; });
    const Rows before = area.rows();
    EXPECT_TRUE(smear_area(area, rows, samples, 8));
    EXPECT_EQ(area.rows(), before);
  }
}

}  // namespace
}  // namespace vx
