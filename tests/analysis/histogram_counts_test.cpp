/*
 * Checks how pixel values are sorted into the 256 bins of a histogram. A scale built from a low
 * and a high limit maps each value to a bin, and two counting functions add the samples of a line
 * to counts that the caller holds and sets to zero first.
 */
#include "analysis/histogram_counts.h"

#include <gtest/gtest.h>

#include <vector>

namespace vx {
namespace {

// The width is (high - low) / 255 rounded down, but at least 1, and the top is low + 256 * width.
// For 0..1000 that gives 3 and 768, so the top can lie below the high limit.
TEST(HistogramCounts, BinWidthAndTopOfTheScale) {
  struct Case {
    std::int32_t low, high, width;
    std::int64_t top;
  } cases[] = {
      {0, 255, 1, 256},
      {0, 1000, 3, 768},
      {100, 200, 1, 356},      // narrower than 255 values: one value a bin
      {0, 65535, 257, 65792},  // unsigned 16-bit range
      {500, 100, 1, 756},      // limits the wrong way round
      {INT32_MIN, INT32_MAX, 16843009, std::int64_t{INT32_MIN} + 256 * std::int64_t{16843009}},
  };
  for (const auto& c : cases) {
    BinScale scale = bin_scale(c.low, c.high);
    EXPECT_EQ(scale.width, c.width) << c.low << ".." << c.high;
    EXPECT_EQ(bin_scale_top(scale), c.top) << c.low << ".." << c.high;
  }
}

// The value is held to the high limit, then (value - low) / width is held to 0..255: 1000 in
// 0..1000 gives 333 and so bin 255.
TEST(HistogramCounts, ValuesFindTheirBins) {
  struct Case {
    std::int32_t low, high, value;
    std::size_t bin;
  } cases[] = {
      {0, 1000, 0, 0},
      {0, 1000, 764, 254},
      {0, 1000, 765, 255},
      {0, 1000, 1000, 255},
      {0, 1000, 5000, 255},  // above DN high: clamped first
      {0, 1000, -7, 0},      // below DN low
      {100, 200, 150, 50},
      {100, 200, 199, 99},
      {100, 200, 250, 100},  // bins past DN high stay empty
      {0, 65535, 40000, 155},
      {-32768, 32767, -32768, 0},
      {-32768, 32767, 32767, 255},
      {500, 100, 300, 0},  // low above high: nothing below bin 0
      {INT32_MIN, INT32_MAX, INT32_MAX, 255},
  };
  for (const auto& c : cases)
    EXPECT_EQ(bin_of(c.value, bin_scale(c.low, c.high)), c.bin)
        << c.value << " in " << c.low << ".." << c.high;
}

TEST(HistogramCounts, EveryStepthSampleOfTheCountedRun) {
  const std::vector<std::uint8_t> line{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  struct Case {
    std::int32_t step, counted;
    std::vector<std::uint8_t> bins;
  } cases[] = {
      {1, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {3, 3, {0, 3, 6}},
      {3, 4, {0, 3, 6, 9}},
      {4, 100, {0, 4, 8}},  // never past the end of the line
      {1, 0, {}},
      {0, 5, {}},  // no step: nothing
  };
  for (const auto& c : cases) {
    HistogramCounts levels{};
    count_levels(line, c.step, c.counted, levels);
    std::vector<std::int32_t> values_line(line.begin(), line.end());
    HistogramCounts values{};
    // Limits 0..255 give a width of 1, so bin and value are the same and both functions must count
    // alike.
    count_values(values_line, c.step, c.counted, bin_scale(0, 255), values);
    HistogramCounts expected{};
    for (auto bin : c.bins) ++expected[bin];
    EXPECT_EQ(levels, expected) << "step " << c.step << " counted " << c.counted;
    EXPECT_EQ(values, expected) << "step " << c.step << " counted " << c.counted;
  }
}

TEST(HistogramCounts, CountsAddUpAcrossLinesAndStopAtTheLargestCount) {
  HistogramCounts counts{};
  const std::vector<std::uint8_t> line{9, 9, 4};
  count_levels(line, 1, 3, counts);
  count_levels(line, 1, 3, counts);
  EXPECT_EQ(counts[9], 4);
  EXPECT_EQ(counts[4], 2);
  // Two nines meet a count with room for one, so the second must leave it at INT32_MAX instead of
  // overflowing.
  counts[9] = INT32_MAX - 1;
  count_levels(line, 1, 3, counts);
  EXPECT_EQ(counts[9], INT32_MAX);
}

}  // namespace
}  // namespace vx
