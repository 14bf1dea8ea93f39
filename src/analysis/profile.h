#pragma once
// A profile: the displayed levels met along a straight line between two
// screen points, plotted under the picture.

#include <cstdint>
#include <vector>

#include "display/cursor.h"

namespace vx {

class Device;

struct ProfileTrace {
  ScreenPoint from;
  ScreenPoint to;
  int length = 0;                    // of the line, in pixels, rounded
  std::vector<std::uint8_t> levels;  // steps + 1 of them, from the first point on
  int minimum = 0;
  int maximum = 0;
};

// The levels at steps evenly spaced along the line: as many steps as the line
// is long, but no more than one for every two samples of the plot's width.
// The points must differ.
[[nodiscard]] ProfileTrace trace_profile(const Device& device, ScreenPoint from, ScreenPoint to);

// The line over the picture, and below it the plot with its axes and texts.
void draw_profile(Device& device, const ProfileTrace& trace);

}  // namespace vx
