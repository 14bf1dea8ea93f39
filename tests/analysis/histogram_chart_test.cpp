#include "analysis/histogram_chart.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "analysis/histogram_counts.h"
#include "display/device.h"

namespace vx {
namespace {

constexpr int kVga = 3;  // 640 x 480, 16 levels

// Where the chart lies on the 640 x 480 screen.
constexpr int kBottom = 432;  // B = L - L / 10
constexpr int kTop = 48;      // T = L / 10
constexpr int kLeft = 64;     // X0 = S / 10

// Each test gets its own device, already in graphics mode and dark, so a lit pixel comes from the
// chart under test.
struct ChartScreen {
  ChartScreen() {
    device.set_type(kVga);
    device.set_graphics_mode();
  }
  // Lines of the bar at sample x that are lit, from B upward.
  [[nodiscard]] int bar_height(int sample) const {
    // Counting starts one line above the axis, which is lit itself, and ends at the first dark
    // pixel; a bar with a gap would come out short.
    int h = 0;
    while (kBottom - h - 1 >= 1 && device.read_pixel(kBottom - h - 1, sample) != 0) ++h;
    return h;
  }
  Device device;
};

TEST(HistogramChart, BarsScaleToTheThirdLargestCount) {
  ChartScreen screen;
  HistogramCounts counts{};
  counts[0] = 1'000'000;  // a black border: cut at the full height
  counts[10] = 400;
  counts[20] = 200;  // the scale maximum
  counts[30] = 100;
  counts[40] = 1;
  // The third largest count, 200, stands for the full 384 lines. The two larger ones are cut
  // there, and 100 gives 192. Without this a single huge bin would press the rest down to nothing.
  draw_histogram_chart(screen.device, counts, 0, 255, false);
  const int pitch = 2;  // (640 - 6 - 64) / 256
  const int full = kBottom - kTop;
  // The first bar stands one pitch to the right of the vertical axis, so bin 0 is at sample 66 and
  // bin 30 at 126.
  auto x = [&](int bin) { return kLeft + (bin + 1) * pitch; };
  EXPECT_EQ(screen.bar_height(x(0)), full);
  EXPECT_EQ(screen.bar_height(x(10)), full);
  EXPECT_EQ(screen.bar_height(x(20)), full);
  EXPECT_EQ(screen.bar_height(x(30)), full / 2);
  EXPECT_EQ(screen.bar_height(x(40)), 2);  // 1 / 200 * 384 + 0.5
  EXPECT_EQ(screen.bar_height(x(50)), 0);
  EXPECT_EQ(screen.bar_height(x(30) + 1), 0);              // between two bars
  EXPECT_EQ(screen.device.read_pixel(kTop - 1, x(0)), 0);  // nothing above the frame
  EXPECT_EQ(screen.device.read_pixel(kTop, kLeft), 15);    // vertical axis up to T
}

TEST(HistogramChart, AllZeroCountsDrawOnlyTheAxes) {
  ChartScreen screen;
  HistogramCounts counts{};
  // The scale maximum is 0 here, so this also covers the case in which there is nothing to divide
  // by. The axis still runs to 64 + 257 * 2 - 1 = 577.
  draw_histogram_chart(screen.device, counts, 0, 255, false);
  for (int bin = 0; bin < 256; ++bin) EXPECT_EQ(screen.bar_height(kLeft + (bin + 1) * 2), 0) << bin;
  EXPECT_EQ(screen.device.read_pixel(kBottom, kLeft + 257 * 2 - 1), 15);  // right end of the axis
  EXPECT_EQ(screen.device.read_pixel(kBottom, kLeft + 257 * 2 + 1), 0);
}

TEST(HistogramChart, ColourBarsUseTheirBinNumberAndSixteenBinsSpreadOut) {
  ChartScreen screen;
  std::vector<std::int32_t> counts(16, 5);
  draw_histogram_chart(screen.device, counts, 0, 15, true);
  const int pitch = (640 - 6 - 64) / 16;  // 35
  // Equal counts make each bar full height, so a pixel 100 lines up is inside it. Bin 0 is left
  // out because its colour, level 0, looks the same as the dark screen.
  for (int bin = 1; bin < 16; ++bin)
    EXPECT_EQ(screen.device.read_pixel(kBottom - 100, kLeft + (bin + 1) * pitch), bin) << bin;
  // The ticks under the axis are one bar pitch apart (the 17th falls off the screen).
  for (int tick = 0; tick < 16; ++tick)
    EXPECT_EQ(screen.device.read_pixel(kBottom + 4, kLeft + pitch + tick * pitch), 15) << tick;
}

// 256 bins are the limit; 257 or none must leave even the axes undrawn.
TEST(HistogramChart, NoBinsOrTooManyDrawNothing) {
  ChartScreen screen;
  std::vector<std::int32_t> too_many(257, 1);
  draw_histogram_chart(screen.device, {}, 0, 255, false);
  draw_histogram_chart(screen.device, too_many, 0, 255, false);
  for (int line = 1; line <= 480; ++line)
    for (int sample = 1; sample <= 640; ++sample)
      ASSERT_EQ(screen.device.read_pixel(line, sample), 0);
}

TEST(HistogramChart, AxisLabelsRunFromTheLowestValuePastTheHighest) {
  struct Case {
    std::int64_t lowest, highest;
    std::vector<long long> labels;
  } cases[] = {
      {0, 255, {0, 32, 64, 96, 128, 160, 192, 224, 256}},
      {0, 15, {0, 2, 4, 6, 8, 10, 12, 14, 16}},
      {0, 768, {0, 96, 192, 288, 385, 481, 577, 673, 769}},  // DN 0 to 1000: bins 3 wide
      {-100, 155, {-100, -68, -36, -4, 28, 60, 92, 124, 156}},
  };
  // Label i is lowest + i * (highest - lowest + 1) / 8, rounded: for 0 to 768 the fourth step is 4
  // * 769 / 8 = 384.5, shown as 385. The last label is therefore one past the highest value.
  for (const auto& c : cases) {
    std::vector<long long> labels;
    for (int i = 0; i <= 8; ++i) labels.push_back(chart_axis_value(c.lowest, c.highest, i));
    EXPECT_EQ(labels, c.labels) << c.lowest << ".." << c.highest;
  }
  for (int i = 0; i <= 8; ++i) {  // absurd limits stay printable numbers
    long long value = chart_axis_value(INT64_MIN, INT64_MAX, i);
    EXPECT_LE(std::llabs(value), 1'000'000'000'000'001LL) << i;
  }
}

TEST(HistogramChart, RealAxisLabelsShowTheValuesAtTheTicks) {
  struct Case {
    double low, high;
    AxisLabels labels;
  } cases[] = {
      {-1.0, 1.0, {"-1.00", "-0.75", "-0.50", "-0.25", "0.00", "0.25", "0.50", "0.75", "1.00"}},
      {0.0,
       1000.5,
       {"0.0", "125.1", "250.1", "375.2", "500.3", "625.3", "750.4", "875.4", "1000.5"}},
      {0.0, 1.0, {"0.000", "0.125", "0.250", "0.375", "0.500", "0.625", "0.750", "0.875", "1.000"}},
      {0.0, 800.0, {"  0", "100", "200", "300", "400", "500", "600", "700", "800"}},
      {0.0, 8e-9, {"0", "1e-9", "2e-9", "3e-9", "4e-9", "5e-9", "6e-9", "7e-9", "8e-9"}},
      {0.0, 8e20, {"0", "1e20", "2e20", "3e20", "4e20", "5e20", "6e20", "7e20", "8e20"}},
      {-4e9, 4e9, {"-4e9", "-3e9", "-2e9", "-1e9", "0", "1e9", "2e9", "3e9", "4e9"}},
      {0.0,
       1.2e-5,
       {"0", "1.5e-6", "3e-6", "4.5e-6", "6e-6", "7.5e-6", "9e-6", "1.05e-5", "1.2e-5"}},
  };
  // Unlike the whole-number labels, these end at the high value itself. Plain labels share one
  // number of decimals along the axis, enough to show the step, while those with exponents drop
  // trailing zeros, as in 3e-6 beside 1.5e-6.
  for (const auto& c : cases) EXPECT_EQ(real_axis_labels(c.low, c.high), c.labels) << c.high;
}

}  // namespace
}  // namespace vx
