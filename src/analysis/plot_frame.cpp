/*
 * Draws chart parts straight onto the device from plain coordinates, keeping no state of its own.
 */
#include "analysis/plot_frame.h"

#include "display/device.h"

namespace vx {

namespace {

constexpr int kTextAreaLines = 46;
constexpr int kVerticalTicks = 10;

}  // namespace

void clear_chart_text_area(Device& device) {
  // The strip includes the last line: on a screen of 512 lines it runs from 467 to 512.
  device.fill_rectangle(device.lines() - kTextAreaLines + 1, 1, kTextAreaLines, device.samples(),
                        0);
}

void draw_left_ticks(Device& device, int bottom, int height, int left, int length,
                     std::uint8_t level) {
  for (int i = 0; i <= kVerticalTicks; ++i) {
    int line = bottom - (i * height) / kVerticalTicks;
    device.draw_line(line, left, line, left - length, level);
  }
}

}  // namespace vx
