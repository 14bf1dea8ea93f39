#include "processing/level_merge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vx {
namespace {

TEST(LevelMerge, WeightsFromTheScales) {
  struct Case {
    float first;
    float second;
    int w1;
    int w2;
  };
  const Case cases[] = {
      {0.0f, 0.0f, 50, 50},     // MERGE A: no scales at all
      {0.3f, 0.0f, 30, 70},     // one scale: the other makes up 100
      {0.0f, 0.3f, 70, 30},     //
      {0.8f, 0.8f, 80, 80},     // both given: not limited
      {1.5f, 0.0f, 150, 0},     // above 100 the other stays 0
      {0.004f, 0.0f, 50, 50},   // rounds to 0
      {0.006f, 0.0f, 1, 99},    // rounds up
      {-5.0f, 0.0f, -499, 0},   // truncated toward zero, not made up
      {1e30f, 0.0f, 32767, 0},  // cut at a 16-bit number
      {-1e30f, 0.2f, -32768, 20},
      {std::numeric_limits<float>::quiet_NaN(), 0.0f, 50, 50},
      {std::numeric_limits<float>::infinity(), 0.0f, 32767, 0},
  };
  for (const Case& c : cases) {
    MergeWeights w = merge_weights(c.first, c.second);
    EXPECT_EQ(w.first, c.w1) << c.first << " " << c.second;
    EXPECT_EQ(w.second, c.w2) << c.first << " " << c.second;
  }
}

TEST(LevelMerge, EmptyPixelsTakeTheOtherSourceAndResultsStayLevels) {
  const std::vector<std::uint8_t> u{0, 9, 100, 200, 200, 0, 255};
  const std::vector<std::uint8_t> v{40, 0, 50, 200, 1, 0, 255};
  std::vector<std::uint8_t> out(u.size());
  LevelMerge({30, 70}, 256).merge(u, v, out);
  EXPECT_EQ(out, (std::vector<std::uint8_t>{40, 9, 65, 200, 60, 0, 255}));
  LevelMerge({80, 80}, 256).merge(u, v, out);
  EXPECT_EQ(out, (std::vector<std::uint8_t>{40, 9, 120, 255, 160, 0, 255})) << "clamped to 255";
  LevelMerge({80, 80}, 16).merge(u, v, out);
  EXPECT_EQ(out, (std::vector<std::uint8_t>{15, 9, 15, 15, 15, 0, 15})) << "clamped to N - 1";
  LevelMerge({-499, 0}, 256).merge(u, v, out);
  EXPECT_EQ(out, (std::vector<std::uint8_t>{40, 9, 0, 0, 0, 0, 0})) << "negative gives 0";
  LevelMerge({32767, 32767}, 256).merge(u, v, out);
  EXPECT_EQ(out[6], 255) << "the largest weights do not overflow";
}

}  // namespace
}  // namespace vx
