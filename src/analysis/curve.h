#pragma once
// Curves of values in a plot frame: a line plot of one image line (each value
// at its index), a table plot (each point at its x), and the byte form of the
// line plot that scales in hundredths. Values outside the vertical range are
// left out; the curve joins the neighbours around them.

#include <cstdint>
#include <span>
#include <string>

#include "analysis/plot_frame.h"

namespace vx {

class Device;

// The values from low to high fill the frame's height; a range of no width
// draws a flat curve on the base line. A double holds every whole value of
// the images (up to 2^32) exactly; NaN lies in no range.
struct ValueRange {
  double low = 0;
  double high = 0;
  [[nodiscard]] bool holds(double v) const { return v >= low && v <= high; }
};

// Third-smallest to third-largest, so one or two spikes do not flatten the
// rest; of reals, the finite ones. Ranges made of them are finite, so that
// every value they hold scales.
[[nodiscard]] ValueRange scale_range(std::span<const std::int32_t> values);
[[nodiscard]] ValueRange scale_range(std::span<const double> values);
// Smallest to largest; 0 to 0 for no values. Of reals, the finite ones.
[[nodiscard]] ValueRange plain_range(std::span<const std::int32_t> values);
[[nodiscard]] ValueRange plain_range(std::span<const double> values);

inline constexpr int kLevelByValue = -1;

struct CurveStyle {
  int level = 0;  // kLevelByValue: each point in the level its height in the range gives
  // Empty: points joined by lines; holding ".": one pixel a point; else this
  // text drawn at every point.
  std::string symbol;
};

// values[i] at sample left + i * width / count.
void draw_value_curve(Device& device, const PlotFrame& frame, std::span<const std::int32_t> values,
                      ValueRange range, const CurveStyle& style);
void draw_value_curve(Device& device, const PlotFrame& frame, std::span<const double> values,
                      ValueRange range, const CurveStyle& style);
// The same for levels, with the scale factors in whole hundredths.
void draw_level_curve(Device& device, const PlotFrame& frame, std::span<const std::uint8_t> levels,
                      ValueRange range, const CurveStyle& style);
// Point i at (xs[i], ys[i]) in line order; points outside either range are left out.
void draw_table_curve(Device& device, const PlotFrame& frame, std::span<const std::int32_t> xs,
                      std::span<const std::int32_t> ys, ValueRange x_range, ValueRange y_range,
                      const CurveStyle& style);
void draw_table_curve(Device& device, const PlotFrame& frame, std::span<const double> xs,
                      std::span<const double> ys, ValueRange x_range, ValueRange y_range,
                      const CurveStyle& style);

}  // namespace vx
