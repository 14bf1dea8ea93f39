/*
 * Draws a histogram as vertical bars over labelled axes, for whole or real sample values. Both
 * entry points turn their value range into nine label texts and pass them to draw_chart, which
 * works out the geometry once in a ChartFrame and shares it with the axes, the count scale and the
 * bars, so that all of them line up. The value range affects only the labels; bar heights come
 * from the counts and scale_maximum. Screen lines grow downward, so a bar rises by subtracting its
 * height from the bottom line.
 */
#include "analysis/histogram_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "analysis/histogram_counts.h"
#include "analysis/plot_frame.h"
#include "analysis/scale_limits.h"
#include "display/device.h"
#include "display/text_drawing.h"

namespace vx {

namespace {

constexpr int kAxisLabels = 8;
constexpr int kHorizontalTicks = 16;
// Labels of this size or more are shown in three significant digits, so that
// they keep apart under the axis.
constexpr double kFixedLimit = 1e7;

// Three significant digits with the exponent as short as it goes: "5.39e8",
// "1e-9"; eight labels of that width fit under the axis on every screen.
std::string significant_digits(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", v);
  std::string shown = text;
  std::size_t e = shown.find('e');
  if (e == std::string::npos) return shown;
  // From "5.39e+08" the plus is removed and then the leading zero, giving "5.39e8". In "1e-09" the
  // minus is stepped over and kept; the loop below stops before the last digit, so the exponent is
  // never left blank.
  std::size_t digits = e + 1;
  if (digits < shown.size() && shown[digits] == '+') shown.erase(digits, 1);
  if (digits < shown.size() && shown[digits] == '-') ++digits;
  while (digits + 1 < shown.size() && shown[digits] == '0') shown.erase(digits, 1);
  return shown;
}

struct ChartFrame {
  int top = 0;
  int bottom = 0;
  int height = 0;
  int left = 0;
  int pitch = 0;  // samples from one bar to the next
  int width = 0;
  int tick_length = 0;
  std::uint8_t level = 0;
};

// On a 1024 by 1024 screen with 256 bins, top is 102, bottom 922, left 102 and pitch (1024 - 10 -
// 102) / 256 = 3. The width is one pitch more than the bins need, because bar 0 stands one pitch
// right of the vertical axis. bins must not be zero; draw_chart checks that.
ChartFrame frame_for(const Device& device, int bins) {
  ChartFrame f;
  int lines = device.lines();
  int samples = device.samples();
  f.top = lines / 10;
  f.bottom = lines - lines / 10;
  f.height = f.bottom - f.top;
  f.left = samples / 10;
  f.pitch = (samples - samples / 100 - samples / 10) / bins;
  f.width = f.pitch * (bins + 1);
  f.tick_length = lines / 100;
  f.level = device.highest_level();
  return f;
}

void draw_axes(Device& device, const ChartFrame& f, int bins, const AxisLabels& labels) {
  const TextSizes& sizes = device.text_sizes();
  device.draw_line(f.bottom, f.left + f.width - 1, f.bottom, f.left, f.level);
  device.draw_line(f.bottom, f.left, f.top, f.left, f.level);
  int spacing = (bins / kHorizontalTicks) * f.pitch;
  for (int i = 0; i <= kHorizontalTicks; ++i) {
    int sample = f.left + f.pitch + i * spacing;
    device.draw_line(f.bottom, sample, f.bottom + f.tick_length, sample, f.level);
  }
  for (int i = 0; i <= kAxisLabels; ++i) {
    // With 256 bins, label 1 belongs to slot 256 * 1 / 8 + 1 = 33, the same slot as tick 2 above;
    // the 15 samples shift the text left of its tick.
    int sample = f.left + (bins * i / kAxisLabels + 1) * f.pitch - 15;
    draw_string(device, labels[static_cast<std::size_t>(i)], f.bottom + 20, sample, sizes.small, 0,
                f.level);
  }
  draw_string(device, "DN value", f.bottom + 40, f.left + f.width / 2 - 75, sizes.normal, 0,
              f.level);
  draw_left_ticks(device, f.bottom, f.height, f.left, f.tick_length, f.level);
}

void draw_scale(Device& device, const ChartFrame& f, std::int32_t top_count) {
  const TextSizes& sizes = device.text_sizes();
  char text[32];
  std::snprintf(text, sizeof text, "%5ld", static_cast<long>(top_count));
  draw_string(device, "0", f.bottom - 5, f.left - 20, sizes.small, 0, f.level);
  draw_string(device, text, f.bottom - f.height + 5, f.left - 60, sizes.small, 0, f.level);
  draw_string(device, "Counts", f.bottom - f.height / 2 + 50, f.left - 20, sizes.normal, 90,
              f.level);
}

// Counts above the scale reach the top; nothing is drawn below the axis.
int bar_height(std::int32_t count, std::int32_t top_count, int full) {
  // Tested before the zero check, so that a positive count over a top of zero gives a full bar,
  // not an empty one.
  if (count > top_count) return full;
  if (top_count <= 0 || count <= 0) return 0;
  // Dividing as doubles keeps the fraction, and 0.5 rounds to the nearest line: 2 of 3 over 820
  // lines gives 547.17, cut to 547.
  double h = static_cast<double>(count) / top_count * full + 0.5;
  return std::clamp(static_cast<int>(h), 0, full);
}

AxisLabels whole_axis_labels(std::int64_t lowest, std::int64_t highest) {
  AxisLabels labels;
  char text[32];
  for (int i = 0; i <= kAxisLabels; ++i) {
    long long value = chart_axis_value(lowest, highest, i);
    std::snprintf(text, sizeof text, "%3lld", value);
    // 9999999 is still printed whole, while 10000000 becomes "1e7".
    const bool fixed = std::fabs(static_cast<double>(value)) < kFixedLimit;
    labels[static_cast<std::size_t>(i)] =
        fixed ? text : significant_digits(static_cast<double>(value));
  }
  return labels;
}

// The fewest decimals (up to six) that show every value to a thousandth of the
// tick step; zero when the values are too large for fixed decimals to matter.
std::optional<int> axis_decimals(const std::array<double, kAxisLabels + 1>& values, double step) {
  // The negated comparison also turns away NaN, which compares false with everything. The empty
  // result makes real_axis_labels use significant_digits.
  for (double v : values)
    if (!(std::fabs(v) < kFixedLimit)) return std::nullopt;
  for (int decimals = 0; decimals <= 6; ++decimals) {
    double scale = std::pow(10.0, decimals);
    // For 0 to 1 the step is 0.125 and the tolerance 0.000125: two decimals turn 0.125 into 0.13
    // and fail, three show every value exactly.
    bool close = std::ranges::all_of(values, [&](double v) {
      return std::fabs(std::round(v * scale) / scale - v) <= step / 1000;
    });
    if (close) return decimals;
  }
  return std::nullopt;
}

void draw_chart(Device& device, std::span<const std::int32_t> counts, const AxisLabels& labels,
                bool colour_bars) {
  // frame_for divides by the number of bins, and the upper limit keeps each bin number within the
  // byte used as its colour level.
  if (counts.empty() || counts.size() > kHistogramBins || device.samples() < 1) return;
  int bins = static_cast<int>(counts.size());
  ChartFrame f = frame_for(device, bins);
  std::int32_t top_count = scale_maximum(counts);
  draw_axes(device, f, bins, labels);
  draw_scale(device, f, top_count);
  for (int d = 0; d < bins; ++d) {
    int sample = f.left + (d + 1) * f.pitch;
    int h = bar_height(counts[static_cast<std::size_t>(d)], top_count, f.height);
    auto level = colour_bars ? static_cast<std::uint8_t>(d) : f.level;
    device.draw_line(f.bottom, sample, f.bottom - h, sample, level);
  }
}

}  // namespace

AxisLabels real_axis_labels(double low, double high) {
  std::array<double, kAxisLabels + 1> values{};
  for (int i = 0; i <= kAxisLabels; ++i)
    values[static_cast<std::size_t>(i)] = (low * (kAxisLabels - i) + high * i) / kAxisLabels;
  std::optional<int> decimals = axis_decimals(values, std::fabs(high - low) / kAxisLabels);
  AxisLabels labels;
  char text[32];
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!decimals) {
      labels[i] = significant_digits(values[i]);
      continue;
    }
    // Rounds just as axis_decimals did in its test, so the text shows the value that was found
    // close enough.
    double scale = std::pow(10.0, *decimals);
    double shown = std::round(values[i] * scale) / scale;
    if (shown == 0.0) shown = 0.0;  // no "-0.00"
    // Values here are below 1e7 in size with at most six decimals, so the text takes no more than
    // 16 characters.
    std::snprintf(text, sizeof text, "%3.*f", *decimals, shown);
    labels[i] = text;
  }
  return labels;
}

long long chart_axis_value(std::int64_t lowest, std::int64_t highest, int i) {
  // Converted to double before subtracting, so that limits far apart cannot overflow 64 bits. The
  // added 1 counts both ends: 0 to 255 spans 256, and label 8 reads 256.
  double span = static_cast<double>(highest) - static_cast<double>(lowest) + 1;
  double x = span * i * 0.125 + static_cast<double>(lowest) + 0.5;
  constexpr double kLimit = 1e15;
  // The clamp comes before the cast, since converting a double beyond the range of long long is
  // undefined.
  auto value = static_cast<long long>(std::clamp(x, -kLimit, kLimit));
  // The cast cuts toward zero, so negative values are moved down one: a lowest of -10 gives -9.5
  // for label 0, cut to -9 and returned as -10.
  return value < 0 ? value - 1 : value;
}

void draw_histogram_chart(Device& device, std::span<const std::int32_t> counts, std::int64_t lowest,
                          std::int64_t highest, bool colour_bars) {
  draw_chart(device, counts, whole_axis_labels(lowest, highest), colour_bars);
}

void draw_real_histogram_chart(Device& device, std::span<const std::int32_t> counts, double low,
                               double high, bool colour_bars) {
  draw_chart(device, counts, real_axis_labels(low, high), colour_bars);
}

}  // namespace vx
