#pragma once
// The histogram bar chart: axes with ticks and labels, and one vertical bar
// per bin, drawn over whatever is on the screen.

#include <cstdint>
#include <span>

namespace vx {

class Device;

// The bins are the counts given (1 to 256 of them); lowest and highest only
// label the horizontal axis. With colour bars each bar is drawn in the level
// of its bin number, else in the brightest level.
void draw_histogram_chart(Device& device, std::span<const std::int32_t> counts, std::int64_t lowest,
                          std::int64_t highest, bool colour_bars);

// The number under horizontal axis label i (0 to 8) of a chart from lowest to
// highest: rounded half up, and one lower when below zero.
[[nodiscard]] long long chart_axis_value(std::int64_t lowest, std::int64_t highest, int i);

}  // namespace vx
