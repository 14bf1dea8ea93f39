/*
 * Checks filter_area, which replaces levels in place by values computed from each pixel's
 * neighbourhood. The tests fill a small LevelGrid, run one filter and compare the rows with fixed
 * numbers or with a slow recomputation. That recomputation works on a copy taken before the call,
 * since the grid itself is overwritten. The grid also counts row accesses and can ask for a stop,
 * which shows how the filter walks through the area.
 */
#include "processing/neighbourhood_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "processing/level_grid.h"

namespace vx {
namespace {

using testing::cell;
using testing::LevelGrid;
using testing::row_of;
using testing::Rows;

// The r * s term keeps rows from being shifted copies of one another, so a window taken from the
// wrong row or column is likely to give another result.
int scrambled(int r, int s) { return (r * 97 + s * 57 + r * s * 13) % 256; }

LevelGrid three_by_three(int centre, int ring) {
  return LevelGrid({{ring, ring, ring}, {ring, centre, ring}, {ring, ring, ring}});
}

// In a 3 x 3 area the centre is the one pixel with a full window, so it alone shows the formula.
int filtered_centre(Neighbourhood filter, int centre, int ring, int colours = 256) {
  LevelGrid grid = three_by_three(centre, ring);
  EXPECT_TRUE(filter_area(grid, {filter, 3, 3, colours}));
  return cell(grid.rows(), 1, 1);
}

TEST(NeighbourhoodFilter, FormulasOnOneWindow) {
  struct Case {
    Neighbourhood filter;
    int centre, ring, colours, expected;
  };
  // With centre c and window sum s, kEdge is 10c - s: 500 - 370 = 130 for 50 in a ring of 40.
  // kEdgeNine is 9c - s: 450 - 370 = 80. Outside the levels, the plain variants keep the centre
  // and the bright ones give the top level, so 2000 - 200 = 1800 becomes 200 or 255. kLaplacian
  // has the value of 9c - s but clamps it: 1600 gives 255 and -1600 gives 0.
  const Case cases[] = {
      {Neighbourhood::kMean3, 90, 0, 256, 10},
      // Mild response: every edge variant gives its value.
      {Neighbourhood::kEdge, 50, 40, 256, 130},
      {Neighbourhood::kEdgeBright, 50, 40, 256, 130},
      {Neighbourhood::kEdgeNine, 50, 40, 256, 80},
      {Neighbourhood::kEdgeNineBright, 50, 40, 256, 80},
      // Strong positive and strong negative responses.
      {Neighbourhood::kEdge, 200, 0, 256, 200},
      {Neighbourhood::kEdgeBright, 200, 0, 256, 255},
      {Neighbourhood::kEdge, 0, 200, 256, 0},
      {Neighbourhood::kEdgeBright, 0, 200, 256, 255},
      {Neighbourhood::kEdgeNine, 0, 200, 256, 0},
      {Neighbourhood::kEdgeNineBright, 0, 200, 256, 255},
      {Neighbourhood::kEdgeBright, 0, 5, 16, 15},
      {Neighbourhood::kLaplacian, 50, 40, 256, 80},
      {Neighbourhood::kLaplacian, 200, 0, 256, 255},
      {Neighbourhood::kLaplacian, 0, 200, 256, 0},
      {Neighbourhood::kLaplacian, 15, 0, 16, 15},
      // 1600 and -1600 keep their low 8 bits: 64 and 192.
      {Neighbourhood::kLaplacianWrapped, 200, 0, 256, 64},
      {Neighbourhood::kLaplacianWrapped, 0, 200, 256, 192},
      {Neighbourhood::kMedian, 200, 10, 256, 10},
  };
  for (const Case& c : cases)
    EXPECT_EQ(filtered_centre(c.filter, c.centre, c.ring, c.colours), c.expected)
        << static_cast<int>(c.filter) << " centre " << c.centre << " ring " << c.ring;
}

TEST(NeighbourhoodFilter, MedianIsTheFifthOfNine) {
  LevelGrid grid({{9, 1, 8}, {2, 7, 3}, {6, 4, 5}});
  filter_area(grid, {Neighbourhood::kMedian, 3, 3, 256});
  EXPECT_EQ(cell(grid.rows(), 1, 1), 5);
  // Against a sort of every window of a scrambled area.
  LevelGrid area = LevelGrid::of(7, 12, scrambled);
  const auto before = area.rows();
  filter_area(area, {Neighbourhood::kMedian, 7, 12, 256});
  // The outermost rows and samples have no full window and are left out of the comparison.
  for (int r = 1; r < 6; ++r)
    for (int s = 1; s < 11; ++s) {
      std::vector<int> window;
      for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j) window.push_back(cell(before, r + i, s + j));
      std::sort(window.begin(), window.end());
      EXPECT_EQ(cell(area.rows(), r, s), window[4]) << r << "," << s;
    }
}

// Means of 3 x 3, 5 x 5 and 7 x 7 leave a frame of K / 2 rows and samples
// and compute the rest from unfiltered levels only.
TEST(NeighbourhoodFilter, MeansKeepTheirFrameAndUseUnfilteredLevels) {
  for (Neighbourhood filter :
       {Neighbourhood::kMean3, Neighbourhood::kMean5, Neighbourhood::kMean7}) {
    const int k = kernel_size(filter), h = k / 2;
    LevelGrid area = LevelGrid::of(10, 13, scrambled);
    const auto before = area.rows();
    ASSERT_TRUE(filter_area(area, {filter, 10, 13, 256}));
    // Ten reads for ten rows: a row is fetched once, although k rows enter each mean.
    EXPECT_EQ(area.reads, 10);
    for (int r = 0; r < 10; ++r)
      for (int s = 0; s < 13; ++s) {
        int expected = cell(before, r, s);
        if (r >= h && r < 10 - h && s >= h && s < 13 - h) {
          int sum = 0;
          for (int i = -h; i <= h; ++i)
            for (int j = -h; j <= h; ++j) sum += cell(before, r + i, s + j);
          // Adding half the divisor rounds to the nearest level: for K 3 that is (sum + 4) / 9.
          expected = (sum + k * k / 2) / (k * k);
        }
        EXPECT_EQ(cell(area.rows(), r, s), expected) << "K " << k << " at " << r << "," << s;
      }
  }
}

TEST(NeighbourhoodFilter, UnsharpSubtractsTwiceTheMean) {
  LevelGrid area = LevelGrid::of(5, 5, [](int r, int s) { return r == 2 && s == 2 ? 120 : 100; });
  filter_area(area, {Neighbourhood::kUnsharp, 5, 5, 256});
  // m = (2520 + 12) / 25 = 101; 3 x 120 - 2 x 101 = 158.
  EXPECT_EQ(cell(area.rows(), 2, 2), 158);
  // This pixel lies in the frame of two rows and samples that a 5 x 5 window leaves, so it keeps
  // its level.
  EXPECT_EQ(cell(area.rows(), 1, 1), 100);
}

TEST(NeighbourhoodFilter, AreasSmallerThanTheKernelStayAsTheyWere) {
  struct Case {
    Neighbourhood filter;
    int rows, samples;
  };
  // In each case one side is shorter than the kernel, so no pixel has a full window. The call
  // still counts as a success.
  for (const Case& c : {Case{Neighbourhood::kMean3, 2, 10}, Case{Neighbourhood::kMean7, 6, 10},
                        Case{Neighbourhood::kMean5, 8, 4}, Case{Neighbourhood::kMedian, 5, 2},
                        Case{Neighbourhood::kEdge, 4, 1}}) {
    LevelGrid area = LevelGrid::of(c.rows, c.samples, scrambled);
    const auto before = area.rows();
    EXPECT_TRUE(filter_area(area, {c.filter, c.rows, c.samples, 256}));
    EXPECT_EQ(area.rows(), before) << c.rows << " x " << c.samples;
  }
}

TEST(NeighbourhoodFilter, StopAfterTheFirstOutputRowChangesOneRow) {
  LevelGrid area = LevelGrid::of(8, 8, scrambled);
  const auto before = area.rows();
  area.stop_at_poll = 1;
  EXPECT_FALSE(filter_area(area, {Neighbourhood::kMean3, 8, 8, 256}));
  EXPECT_EQ(area.writes, 1);
  // Row 0 belongs to the frame, so row 1 is the first one written. Rows 2 and 3 would have
  // followed without the stop.
  EXPECT_NE(row_of(area.rows(), 1), row_of(before, 1));
  for (int r : {0, 2, 3, 7}) EXPECT_EQ(row_of(area.rows(), r), row_of(before, r));
}

// TORVEK: the edge formula in a frame where row t is shifted right by 3t.
TEST(NeighbourhoodFilter, TorvekSharpensAlongItsSlant) {
  const int rows = 6, samples = 9;
  LevelGrid area = LevelGrid::of(rows, samples, scrambled);
  auto shifted = area.rows();
  // In C++ the remainder of a negative number is negative, hence the added samples: for r = 1 and
  // x = 0, -3 % 9 is -3, and the level comes from sample 6.
  for (int r = 0; r < rows; ++r)
    for (int x = 0; x < samples; ++x)
      cell(shifted, r, x) = cell(area.rows(), r, ((x - 3 * r) % samples + samples) % samples);
  auto expected = area.rows();
  // The frame is skipped in the shifted picture, so in the area itself the untouched samples
  // follow the slant.
  for (int r = 1; r < rows - 1; ++r)
    for (int x = 1; x < samples - 1; ++x) {
      int s9 = 0;
      for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j) s9 += cell(shifted, r + i, x + j);
      int c = cell(shifted, r, x);
      int v = 10 * c - s9;
      // The result goes back to the sample it was shifted from. Outside 0 to 255 the centre level
      // stays, as for the plain edge filter.
      cell(expected, r, ((x - 3 * r) % samples + samples) % samples) = v < 0 || v >= 256 ? c : v;
    }
  filter_area(area, {Neighbourhood::kEdge, rows, samples, 256, 3});
  EXPECT_EQ(area.rows(), expected);
}

}  // namespace
}  // namespace vx
