#pragma once
// The rectangle a curve is drawn in, and the pieces of chart furniture that
// the histogram, the profile and the line plot share.

#include <cstdint>

namespace vx {

class Device;

// Screen lines top..bottom and samples left..right; bottom is the base line.
struct PlotFrame {
  int top = 0;
  int bottom = 0;
  int left = 0;
  int right = 0;
  [[nodiscard]] int height() const { return bottom - top; }
  [[nodiscard]] int width() const { return right - left; }
};

// The text area under a chart (the bottom 46 screen lines), cleared to level 0
// before the chart is drawn; the picture above it stays.
void clear_chart_text_area(Device& device);

// Eleven ticks up the vertical axis at sample left, one every tenth of height
// above bottom, each length samples long to the left.
void draw_left_ticks(Device& device, int bottom, int height, int left, int length,
                     std::uint8_t level);

}  // namespace vx
