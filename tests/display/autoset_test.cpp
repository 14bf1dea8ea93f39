/*
 * Checks how display limits are picked from a histogram by leaving out a percentage of the pixels
 * at each end.
 */
#include "display/autoset.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(Autoset, LimitsFromHistogram) {
  Histogram256 flat{};
  for (auto& c : flat) c = 100;  // 25600 pixels
  Histogram256 zeros_low = flat;
  zeros_low[0] = 5000;  // more than 5 % sit at 0
  Histogram256 spike{};
  spike[77] = 1000;
  struct Case {
    const char* what;
    const Histogram256* counts;
    std::uint64_t total;
    int percent;
    DnLimits expect;
  };
  // For the flat case 5 % is 1280 pixels; levels 0 to 12 hold 1300, so low is 13, and high is 242
  // by the same count from the top. With 49 % it is 12544 pixels, reached by 126 levels. The spike
  // would give 78 and 76, so high becomes low + 1.
  const Case cases[] = {
      {"flat, 5 %", &flat, 25600, 5, {13, 242}},
      {"lowest 5 % all zero", &zeros_low, 30500, 5, {1, 239}},
      {"80 % limited to 49", &flat, 25600, 80, {126, 129}},
      {"0 % keeps the whole range", &flat, 25600, 0, {0, 255}},
      {"one spike: high forced above low", &spike, 1000, 5, {78, 79}},
  };
  for (const auto& c : cases) {
    DnLimits got = autoset_limits(*c.counts, c.total, c.percent);
    EXPECT_EQ(got.low, c.expect.low) << c.what;
    EXPECT_EQ(got.high, c.expect.high) << c.what;
  }
}

}  // namespace
}  // namespace vx
