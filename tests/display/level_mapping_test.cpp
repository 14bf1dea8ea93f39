/*
 * Checks how image values become screen levels. A mapping is made once from the limits and the
 * colour count, then applied to single values or to whole rows. Whole-number limits give integer
 * factors and real limits a proportional scale; map_real accepts both kinds of mapping. The
 * closing tests cover taking every nth sample of a row and widening a row of levels in its own
 * buffer.
 */
#include "display/level_mapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vx {
namespace {

struct MappingCase {
  const char* what;
  int bits;
  // Limits and value are 64-bit because the cases use unsigned 32-bit values up to 4294967295 and
  // a high limit one past that.
  std::int64_t low;
  std::int64_t high;
  int colours;
  std::int64_t value;
  int level;
};

// Apart from the full range of a sample type, values are held between low and high - 1. A range
// narrower than the colours is multiplied by the truncated quotient: 10..100 gives 256 / 90 = 2,
// so the top is 89 * 2 = 178. A wider one is divided by the truncated quotient plus 1: 10..200 on
// 16 gives 190 / 16 + 1 = 12, so the top is 189 / 12 = 15.
TEST(LevelMapping, LevelsForLimitsAndDevices) {
  const MappingCase cases[] = {
      {"8-bit full range, 256 colours", 8, 0, 255, 256, 200, 200},
      {"8-bit full range, 16 colours", 8, 0, 255, 16, 255, 15},
      {"8-bit full range, 16 colours, mid", 8, 0, 255, 16, 31, 1},
      {"8-bit full range, 2 colours", 8, 0, 255, 2, 127, 0},
      {"8-bit full range, 2 colours, top", 8, 0, 255, 2, 128, 1},
      {"0..254 is not full range: 254 clips", 8, 0, 254, 256, 254, 253},
      {"0..254 is not full range: 255 clips", 8, 0, 254, 256, 255, 253},
      {"expand 10..100 by 2: top", 8, 10, 100, 256, 100, 178},
      {"expand 10..100 by 2: below low", 8, 10, 100, 256, 3, 0},
      {"expand 10..100 by 2: inside", 8, 10, 100, 256, 11, 2},
      {"compress 10..200 by 12 on 16", 8, 10, 200, 16, 255, 15},
      {"compress 10..200 by 12 on 16: inside", 8, 10, 200, 16, 34, 2},
      {"16-bit 0..4095: factor 16", 16, 0, 4095, 256, 4095, 255},
      {"16-bit 0..4095: mid", 16, 0, 4095, 256, 1600, 100},
      {"16-bit 0..4095: above clips before narrowing", 16, 0, 4095, 256, 70000, 255},
      {"16-bit negative clips to low", 16, 0, 4095, 256, -5, 0},
      {"unsigned 16-bit 0..65535", 16, 0, 65535, 256, 65535, 255},
      {"unsigned 16-bit 0..65535 mid", 16, 0, 65535, 256, 32768, 128},
      {"32-bit in the millions", 32, 1000000, 3560000, 256, 2280000, 127},
      {"32-bit far above the limits", 32, 1000000, 3560000, 256, 2000000000, 255},
      {"32-bit far below the limits", 32, 1000000, 3560000, 256, -2000000000, 0},
      {"unsigned 32-bit across 2^31: compress by 5, 2^31 - 1", 32, 2147483000, 2147484024, 256,
       2147483647, 129},
      {"unsigned 32-bit across 2^31: 2^31 + 2", 32, 2147483000, 2147484024, 256, 2147483650, 130},
      {"unsigned 32-bit across 2^31: the greatest value clips", 32, 2147483000, 2147484024, 256,
       4294967295, 204},
      {"unsigned 32-bit at the top: expand by 1", 32, 4294967040, 4294967295, 256, 4294967167, 127},
      {"unsigned 32-bit at the top: the greatest value clips", 32, 4294967040, 4294967295, 256,
       4294967295, 254},
      {"unsigned 32-bit at the top: 2^31 is below", 32, 4294967040, 4294967295, 256, 2147483648, 0},
      {"unsigned 32-bit whole range", 32, 0, 4294967295, 256, 3000000000, 178},
      {"unsigned 32-bit whole range: greatest", 32, 0, 4294967295, 256, 4294967295, 255},
      {"high limit one past the greatest value", 32, 0, 4294967296, 256, 4294967295, 255},
      {"unsigned 32-bit on 16 colours", 32, 3000000000, 3000000255, 16, 3000000016, 1},
      {"4-bit on 256 colours", 4, 0, 15, 256, 15, 240},
      {"4-bit on 16 colours", 4, 0, 15, 16, 9, 9},
      {"4-bit on 2 colours keeps the top bit", 4, 0, 15, 2, 9, 1},
      {"1-bit on 256 colours", 1, 0, 1, 256, 1, 128},
      {"1-bit on 16 colours", 1, 0, 1, 16, 1, 8},
      {"1-bit on 2 colours", 1, 0, 1, 2, 1, 1},
      {"crossed limits show level 0", 8, 50, 50, 256, 90, 0},
  };
  // At full range nothing is clipped and the bit widths set the scale: 4-bit 15 on 256 colours is
  // 15 * 16 = 240, and 9 on 2 colours is 9 / 8 = 1.
  for (const auto& c : cases) {
    LevelMapping m = make_level_mapping(c.bits, c.low, c.high, c.colours);
    EXPECT_EQ(map_sample(m, c.value), c.level) << c.what;
  }
}

TEST(LevelMapping, LevelsStayBelowTheColourCount) {
  struct Limits {
    std::int32_t low, high;
    int colours;
  };
  // Ranges that do not divide the colour count evenly are the delicate ones. For 0..10 on 16, the
  // truncated factor 1 tops out at 9; a factor rounded up to 2 would give 18, past the last
  // colour.
  const Limits limits[] = {{0, 3, 16},    {0, 10, 16}, {7, 9, 256}, {0, 254, 256},
                           {10, 200, 16}, {0, 1, 2},   {0, 255, 2}, {100, 355, 16}};
  for (const auto& l : limits) {
    LevelMapping m = make_level_mapping(8, l.low, l.high, l.colours);
    // Runs through the whole 8-bit range, so values outside the limits are tried as well.
    for (int v = 0; v < 256; ++v)
      EXPECT_LT(map_sample(m, v), l.colours)
          << l.low << ".." << l.high << " on " << l.colours << " dn " << v;
  }
}

TEST(LevelMapping, WholeValuesReadAsRealsTakeTheDnStretch) {
  const LevelMapping m = make_level_mapping(32, 2147483000, 2147484024, 256);
  // A double holds these whole numbers exactly, so both functions must agree. 2147484023 is high -
  // 1, the last value that is not clipped: 1023 / 5 = 204.
  for (std::int64_t value : {std::int64_t{0}, std::int64_t{2147483000}, std::int64_t{2147483650},
                             std::int64_t{2147484023}, std::int64_t{4294967295}, std::int64_t{-5}})
    EXPECT_EQ(map_real(m, static_cast<double>(value)), map_sample(m, value)) << value;
  EXPECT_EQ(map_real(m, std::nan("")), 0);  // no data: the lowest level
  // Such a value has to be clipped while still a double, since converting an out-of-range double
  // to an integer is undefined in C++.
  EXPECT_EQ(map_real(m, 1e300), map_sample(m, 4294967295));
}

// The level is the value's share of the range times the colours, cut to a whole number and held at
// colours - 1. For 0.875 in 0.25..1.5 that is 0.625 / 1.25 * 256 = 128. With crossed limits a
// value above low takes the top level, unlike the whole-number mapping, which gives 0.
TEST(LevelMapping, RealsBetweenRealLimits) {
  struct Case {
    const char* what;
    double low, high;
    int colours;
    double value;
    int level;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"low limit", 0.25, 1.5, 256, 0.25, 0},
      {"just below the high limit", 0.25, 1.5, 256, 1.4999, 255},
      {"middle", 0.25, 1.5, 256, 0.875, 128},
      {"below", 0.25, 1.5, 256, -7.0, 0},
      {"above", 0.25, 1.5, 256, 1e300, 255},
      {"sixteen colours", 0.0, 1.0, 16, 0.5, 8},
      {"not a number", 0.0, 1.0, 256, std::nan(""), 0},
      {"infinite", 0.0, 1.0, 256, inf, 255},
      {"minus infinite", 0.0, 1.0, 256, -inf, 0},
      {"crossed limits, above", 2.0, 1.0, 256, 3.0, 255},
      {"crossed limits, at", 2.0, 1.0, 256, 2.0, 0},
  };
  for (const Case& c : cases) {
    LevelMapping m = make_real_level_mapping(c.low, c.high, c.colours);
    EXPECT_EQ(map_real(m, c.value), c.level) << c.what;
  }
}

TEST(LevelMapping, SubsampleTakesEveryNthSample) {
  std::vector<std::uint8_t> samples = {0, 16, 32, 48, 64, 80, 96};
  // Seven samples at a step of 2 give four levels, from indexes 0, 2, 4 and 6. The output must
  // already have its size.
  std::vector<std::uint8_t> levels(4);
  map_bytes(make_level_mapping(8, 0, 255, 16), samples, 2, levels);
  EXPECT_EQ(levels, (std::vector<std::uint8_t>{0, 2, 4, 6}));

  std::vector<std::int32_t> values = {0, 160, 320, 480};
  std::vector<std::uint8_t> wide(2);
  // Takes indexes 0 and 3; 480 divided by the factor 16 is 30.
  map_values(make_level_mapping(16, 0, 4095, 256), values, 3, wide);
  EXPECT_EQ(wide, (std::vector<std::uint8_t>{0, 30}));
}

TEST(LevelMapping, ZoomRepeatsInPlace) {
  // The three levels sit at the front of a buffer already sized for the widened row. A plain
  // front-to-back fill would overwrite 2 and 3 before they were read.
  std::vector<std::uint8_t> levels = {1, 2, 3, 0, 0, 0, 0, 0, 0};
  zoom_levels(levels, 3);
  EXPECT_EQ(levels, (std::vector<std::uint8_t>{1, 1, 1, 2, 2, 2, 3, 3, 3}));
}

}  // namespace
}  // namespace vx
