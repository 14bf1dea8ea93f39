/*
 * Samples the screen's levels along a line and plots them against distance. Sampling and drawing
 * both take their measures from profile_frame, so the number of steps suits the width of the plot.
 * The trace has to be finished before drawing starts, because the line and the plot go over the
 * picture it reads. The curve is stretched between the lowest and highest level met, and the left
 * axis shows those two as its ends.
 */
#include "analysis/profile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "display/device.h"
#include "display/text_drawing.h"

namespace vx {

namespace {

struct ProfileFrame {
  int base = 0;  // y0, the horizontal axis
  int left = 0;
  int height = 0;
  int width = 0;
  int top = 0;
  int right = 0;
};

ProfileFrame profile_frame(const Device& device) {
  ProfileFrame f;
  f.base = device.lines() - 45;
  f.left = 60;
  f.height = device.lines() / 3;
  f.width = device.samples() - 150;
  f.top = f.base - f.height;
  f.right = device.samples() - 90;
  return f;
}

// Rounds half up for values from 0 on: 2.5 gives 3.
int rounded(double v) { return static_cast<int>(v + 0.5); }

// An empty trace gives -1, which draw_profile turns away.
int steps_of(const ProfileTrace& trace) { return static_cast<int>(trace.levels.size()) - 1; }

void draw_axes(Device& device, const ProfileFrame& f, std::uint8_t level) {
  device.draw_line(f.base, f.left, f.base, f.right, level);
  device.draw_line(f.base, f.right, f.base - 5, f.right, level);
  device.draw_line(f.base, f.left, f.top, f.left, level);
  device.draw_line(f.top, f.left, f.top, f.left + 5, level);
}

void draw_texts(Device& device, const ProfileFrame& f, const ProfileTrace& trace,
                std::uint8_t level) {
  const TextSizes& sizes = device.text_sizes();
  char text[32];
  draw_string(device, "0", f.base + 20, f.left, sizes.small, 0, level);
  std::snprintf(text, sizeof text, "%4d", trace.length);
  draw_string(device, text, f.base + 20, device.samples() - 120, sizes.small, 0, level);
  draw_string(device, "Pixels", f.base + 25, f.width / 2 - 10, sizes.normal, 0, level);
  std::snprintf(text, sizeof text, "%3d", trace.minimum);
  draw_string(device, text, f.base - 5, 20, sizes.small, 0, level);
  std::snprintf(text, sizeof text, "%3d", trace.maximum);
  draw_string(device, text, f.top + 5, 20, sizes.small, 0, level);
  draw_string(device, "DN Value", f.base - f.height / 2 + 50, 30, sizes.normal, 90, level);
}

}  // namespace

ProfileTrace trace_profile(const Device& device, ScreenPoint from, ScreenPoint to) {
  ProfileTrace trace;
  trace.from = from;
  trace.to = to;
  const int dl = to.line - from.line;
  const int ds = to.sample - from.sample;
  trace.length = rounded(std::sqrt(static_cast<double>(ds) * ds + static_cast<double>(dl) * dl));
  // With a plot width of 362, a line of 300 pixels gets 181 steps and so 182 levels. At least one
  // step is kept because t divides by the number.
  const int steps = std::max(1, std::min(trace.length, profile_frame(device).width / 2));
  // Opposite ends of the 8-bit range, so the first level read sets both.
  trace.minimum = 255;
  trace.maximum = 0;
  for (int i = 0; i <= steps; ++i) {
    double t = static_cast<double>(i) / steps;
    std::uint8_t level = device.read_pixel(from.line + static_cast<int>(t * dl + 0.5),
                                           from.sample + static_cast<int>(t * ds + 0.5));
    trace.levels.push_back(level);
    trace.minimum = std::min<int>(trace.minimum, level);
    trace.maximum = std::max<int>(trace.maximum, level);
  }
  return trace;
}

void draw_profile(Device& device, const ProfileTrace& trace) {
  const ProfileFrame f = profile_frame(device);
  const std::uint8_t level = device.highest_level();
  const int steps = steps_of(trace);
  if (steps < 1) return;
  // A flat trace would divide by zero; a factor of 0 lays it on the base line. With height 170,
  // minimum 50 and maximum 220, level 100 lies 50 lines up.
  const double k = trace.maximum == trace.minimum
                       ? 0.0
                       : static_cast<double>(f.height) / (trace.maximum - trace.minimum);
  auto point_line = [&](int i) {
    return f.base - rounded((trace.levels[static_cast<std::size_t>(i)] - trace.minimum) * k);
  };
  auto point_sample = [&](int i) {
    return f.left + rounded(f.width * (static_cast<double>(i) / steps));
  };
  device.draw_line(trace.from.line, trace.from.sample, trace.to.line, trace.to.sample, level);
  draw_axes(device, f, level);
  draw_texts(device, f, trace, level);
  for (int i = 0; i < steps; ++i)
    device.draw_line(point_line(i), point_sample(i), point_line(i + 1), point_sample(i + 1), level);
}

}  // namespace vx
