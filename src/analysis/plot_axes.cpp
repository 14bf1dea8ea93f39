/*
 * Draws the box, ticks and texts around a plot and works out from the screen size where that frame
 * lies. The plot commands get the frame first and hand the same one to the axes, the curve and the
 * zoom, so that they agree on scale. Texts are placed by offsets from the frame, and measured
 * first where they must be centred or end at a given sample.
 */
#include "analysis/plot_axes.h"

#include <cstdio>

#include "display/device.h"
#include "display/text_drawing.h"

namespace vx {

namespace {

constexpr int kBottomTicks = 16;
constexpr int kRangeSize = 6;
constexpr int kEndSize = 10;
constexpr int kTitleSize = 15;

void draw_centred(Device& device, std::string_view text, int line, int centre, int size,
                  std::uint8_t level) {
  draw_string(device, text, line, centre - measure_string(text, size) / 2, size, 0, level);
}

// The value formatted as the left axis shows it, its right end at sample end.
void draw_range_value(Device& device, double value, int line, int end, std::uint8_t level) {
  // Two significant digits, so 1234 shows as 1.2E+03. The padding goes on the left and leaves the
  // right ends in line.
  char text[48];
  std::snprintf(text, sizeof text, "%10.2G", value);
  draw_string(device, text, line, end - measure_string(text, kRangeSize), kRangeSize, 0, level);
}

void draw_end_value(Device& device, long long value, int line, int centre, std::uint8_t level) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld", value);
  draw_centred(device, text, line, centre, kEndSize, level);
}

}  // namespace

PlotFrame line_plot_frame(const Device& device) {
  const int lines = device.lines();
  const int samples = device.samples();
  return {lines / 10, lines - lines / 10, samples / 10, samples - samples / 32};
}

void draw_plot_axes(Device& device, const PlotFrame& frame, const AxisLabels& labels) {
  const std::uint8_t level = device.highest_level();
  const int tick = device.lines() / 100;
  device.draw_box(frame.top, frame.left, frame.bottom, frame.right, level, true);
  for (int i = 0; i <= kBottomTicks; ++i) {
    // Multiplying before dividing keeps the last tick on the right edge: a width of 445 gives
    // offsets 0, 27, 55 and so on up to 445.
    int sample = frame.left + i * frame.width() / kBottomTicks;
    device.draw_line(frame.bottom, sample, frame.bottom - tick, sample, level);
  }
  draw_left_ticks(device, frame.bottom, frame.height(), frame.left, tick, level);

  // Two samples clear of the left ticks: a frame left of 51 with ticks of 5 ends the values at 44.
  const int range_end = frame.left - tick - 2;
  draw_range_value(device, labels.values.low, frame.bottom + 5, range_end, level);
  draw_range_value(device, labels.values.high, frame.bottom - frame.height() + 5, range_end, level);
  draw_end_value(device, labels.first_x, frame.bottom + 20, frame.left, level);
  draw_end_value(device, labels.last_x, frame.bottom + 20, frame.right, level);
  draw_centred(device, labels.unit, frame.bottom + 30, frame.left + frame.width() / 2, kTitleSize,
               level);
  draw_string(device, "Counts", frame.bottom - frame.height() / 2 + 50, frame.left - 20, kTitleSize,
              90, level);
}

}  // namespace vx
