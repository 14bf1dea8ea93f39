/*
 * Checks tables that map a pixel level to a new level for a given number of levels. The tests
 * build a table with one of the table functions and compare single entries or a whole sweep with
 * fixed numbers. Limits get most attention: extreme arguments have to end at level 0 or at the top
 * level.
 */
#include "processing/level_table.h"

#include <gtest/gtest.h>

#include <limits>

namespace vx {
namespace {

TEST(LevelTable, LogarithmWithGain40) {
  const LevelTable t = logarithm_table(40, 256);
  // The entries match 40 * ln(1 + v), rounded: 40 * ln 2 = 27.7 gives 28 and 40 * ln 256 = 221.8
  // gives 222.
  EXPECT_EQ(t[0], 0);
  EXPECT_EQ(t[1], 28);
  EXPECT_EQ(t[10], 96);
  EXPECT_EQ(t[100], 185);
  EXPECT_EQ(t[255], 222);
  for (int gain : {0, -40, -32768}) EXPECT_EQ(logarithm_table(gain, 256), LevelTable{}) << gain;
  EXPECT_EQ(logarithm_table(32767, 16)[1], 15);
}

TEST(LevelTable, Power) {
  const LevelTable root = power_table(0.5, 256);
  EXPECT_EQ(root[64], 128);
  EXPECT_GT(root[10], 10);
  EXPECT_EQ(power_table(2.0, 256)[128], 64);
  for (int v = 0; v < 256; ++v) EXPECT_EQ(power_table(1.0, 256)[static_cast<std::size_t>(v)], v);
  // Extreme exponents stay levels: 0 to a negative power is infinite.
  for (double x : {-3.0, 1e30, -1e30, 0.0, std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()}) {
    for (std::uint8_t level : power_table(x, 16)) EXPECT_LE(level, 15) << x;
  }
  EXPECT_EQ(power_table(-3.0, 256)[0], 255);
  EXPECT_EQ(power_table(1e30, 256)[200], 0);
}

TEST(LevelTable, Stair) {
  // STA 1, 0 and negative steps behave as STA 2: step 128.
  for (int steps : {2, 1, 0, -2, -32768}) {
    const LevelTable t = stair_table(steps, 256);
    EXPECT_EQ(t[127], 0) << steps;
    EXPECT_EQ(t[128], 128) << steps;
    EXPECT_EQ(t[255], 128) << steps;
  }
  EXPECT_EQ(stair_table(8, 16)[5], 4);  // step 2 on 16 levels
  // The step is 256 / 8 = 32, and 100 falls to the multiple below it, 3 * 32 = 96.
  EXPECT_EQ(stair_table(8, 256)[100], 96);
  // More steps than levels: every level is a step.
  for (int v = 0; v < 16; ++v) EXPECT_EQ(stair_table(32767, 16)[static_cast<std::size_t>(v)], v);
}

TEST(LevelTable, ShiftsClampToTheLevels) {
  EXPECT_EQ(shift_table(26, 256)[100], 126);
  EXPECT_EQ(shift_table(26, 256)[240], 255);
  EXPECT_EQ(shift_table(-26, 256)[10], 0);
  EXPECT_EQ(shift_table(300, 16)[0], 15);
  // Adding 1 to the largest int would overflow, so the clamp has to hold for such shifts too.
  EXPECT_EQ(shift_table(std::numeric_limits<int>::max(), 256)[1], 255);
  EXPECT_EQ(shift_table(std::numeric_limits<int>::min(), 256)[255], 0);
}

TEST(LevelTable, BrightnessStepDefaults) {
  struct Case {
    bool given;
    int amount, colours, expected;
  };
  // Without an amount, or with one of 0 or less, the step is about a tenth of the colours: 25.6
  // gives 26 and 1.6 gives 2. A positive amount passes unchanged, even 300 on 16 colours.
  for (const Case& c : {Case{false, 0, 256, 26}, Case{false, 0, 16, 2}, Case{true, 0, 256, 26},
                        Case{true, -5, 256, 26}, Case{true, 20, 256, 20}, Case{true, 300, 16, 300}})
    EXPECT_EQ(brightness_step(c.given, c.amount, c.colours), c.expected) << c.amount;
}

TEST(LevelTable, MasksIncludeTheThreshold) {
  const LevelTable low = mask_table(10, true, 0, 256);
  EXPECT_EQ(low[10], 0);
  EXPECT_EQ(low[11], 11);
  EXPECT_EQ(low[200], 200);
  const LevelTable high = mask_table(200, false, 300, 256);
  EXPECT_EQ(high[199], 199);
  EXPECT_EQ(high[200], 255);
  EXPECT_EQ(mask_table(5, true, -7, 16)[3], 0);
}

}  // namespace
}  // namespace vx
