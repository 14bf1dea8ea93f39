#include "analysis/scale_limits.h"

#include <gtest/gtest.h>

#include <vector>

namespace vx {
namespace {

TEST(ScaleLimits, ThirdFromEachEndCountingRepeats) {
  struct Case {
    std::vector<std::int32_t> values;
    std::int32_t maximum;
    std::int32_t minimum;
  } cases[] = {
      {{}, 0, 0},
      {{7}, 7, 7},
      {{3, 9}, 9, 3},  // fewer than three: the extreme itself
      {{1, 2, 3}, 1, 3},
      {{5, 5, 3, 1}, 3, 5},  // repeats take places of their own
      {{9, 9, 9, 1}, 9, 9},
      {{0, 0, 0, 0}, 0, 0},
      {{100000, 4, 7, 2, 6}, 6, 6},  // one spike does not set the scale
      {{-5, -1, -3, -2}, -3, -2},    // signed comparisons
      {{INT32_MIN, INT32_MAX, 0, 1}, 0, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(scale_maximum(c.values), c.maximum) << ::testing::PrintToString(c.values);
    EXPECT_EQ(scale_minimum(c.values), c.minimum) << ::testing::PrintToString(c.values);
  }
}

}  // namespace
}  // namespace vx
