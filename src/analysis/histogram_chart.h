#pragma once
// The histogram bar chart: axes with ticks and labels, and one vertical bar
// per bin, drawn over whatever is on the screen.

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace vx {

class Device;

// The bins are the counts given (1 to 256 of them); lowest and highest only
// label the horizontal axis. With colour bars each bar is drawn in the level
// of its bin number, else in the brightest level.
void draw_histogram_chart(Device& device, std::span<const std::int32_t> counts, std::int64_t lowest,
                          std::int64_t highest, bool colour_bars);

// The same chart for real samples binned from low to high: its axis labels
// show the values at their ticks with the decimals that tell them apart.
void draw_real_histogram_chart(Device& device, std::span<const std::int32_t> counts, double low,
                               double high, bool colour_bars);

// The texts under the nine horizontal axis labels.
using AxisLabels = std::array<std::string, 9>;

// The labels of a real chart from low to high: the fewest decimals (up to six)
// that show each value to a thousandth of the tick step; huge or tiny ranges
// fall back to three significant digits.
[[nodiscard]] AxisLabels real_axis_labels(double low, double high);

// The number under horizontal axis label i (0 to 8) of a chart from lowest to
// highest: rounded half up, and one lower when below zero.
[[nodiscard]] long long chart_axis_value(std::int64_t lowest, std::int64_t highest, int i);

}  // namespace vx
