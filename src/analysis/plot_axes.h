#pragma once
// The box, ticks and labels around a line plot or table plot.

#include <string_view>

#include "analysis/curve.h"
#include "analysis/plot_frame.h"

namespace vx {

class Device;

struct AxisLabels {
  ValueRange values;  // bottom and top of the vertical axis
  long long first_x = 0;
  long long last_x = 0;
  std::string_view unit;  // under the horizontal axis
};

// The frame of the line plot on this screen: a tenth of the height above and
// below, a tenth of the width left, a thirty-second right.
[[nodiscard]] PlotFrame line_plot_frame(const Device& device);

void draw_plot_axes(Device& device, const PlotFrame& frame, const AxisLabels& labels);

}  // namespace vx
