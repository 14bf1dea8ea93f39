#include "analysis/scale_limits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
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

// The third place from each end, counting repeats, as sorting finds it.
ScaleLimits sorted_limits(std::vector<std::int32_t> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  if (values.size() < 3) return {values.front(), values.back()};
  return {values[2], values[values.size() - 3]};
}

TEST(ScaleLimits, BothEndsInOnePassAgreeWithSortingForAnyLengthAndOrder) {
  std::mt19937 random(7);
  const std::vector<std::function<std::int32_t(std::size_t)>> orders{
      [](std::size_t i) { return static_cast<std::int32_t>(i); },            // rising
      [](std::size_t i) { return -static_cast<std::int32_t>(i); },           // falling
      [](std::size_t i) { return static_cast<std::int32_t>(i % 5); },        // repeats
      [&](std::size_t) { return static_cast<std::int32_t>(random() % 50); }  // noise
  };
  for (std::size_t length : {0u, 1u, 2u, 3u, 7u, 8u, 9u, 15u, 16u, 17u, 24u, 31u, 33u, 4099u}) {
    for (std::size_t order = 0; order < orders.size(); ++order) {
      std::vector<std::int32_t> values(length);
      for (std::size_t i = 0; i < length; ++i) values[i] = orders[order](i);
      // Extremes in a lane of their own, in the last values, and at both
      // ends of the number range.
      for (std::size_t at : {length / 2, length - 1}) {
        if (at >= length) continue;
        values[at] = at == length - 1 ? INT32_MIN : INT32_MAX;
      }
      const ScaleLimits expected = sorted_limits(values);
      const ScaleLimits got = scale_limits(values);
      EXPECT_EQ(got.minimum, expected.minimum) << "length " << length << " order " << order;
      EXPECT_EQ(got.maximum, expected.maximum) << "length " << length << " order " << order;
    }
  }
}

}  // namespace
}  // namespace vx
