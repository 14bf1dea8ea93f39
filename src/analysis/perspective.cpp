/*
 * Computes where each stacked perspective curve lies and which value range it is drawn over.
 * Frames move down one line per curve.
 */
#include "analysis/perspective.h"

#include <algorithm>
#include <cmath>

#include "analysis/scale_limits.h"

namespace vx {

PlotFrame perspective_frame(PerspectiveScreen screen, std::int32_t samples, int k) {
  const int width = std::min(screen.samples, samples);
  return {1 + k, screen.lines / 8 + 1 + k, 1, width - screen.samples / 10 - screen.samples / 32};
}

bool perspective_has_room(PerspectiveScreen screen, int k) {
  // On 1024 lines the base is 129 + k, so k runs to 894.
  return k + 1 < screen.lines && screen.lines / 8 + 1 + k < screen.lines;
}

ValueRange perspective_range(std::span<const std::int32_t> values) {
  ScaleLimits scale = scale_limits(values);
  // Both ends move: 100 to 200 becomes 110 to 220.
  auto raised = [](std::int64_t v) { return static_cast<double>(v + v / 10); };
  return {raised(scale.minimum), raised(scale.maximum)};
}

ValueRange perspective_range(std::span<const double> values, bool whole) {
  ValueRange scale = scale_range(values);
  // 105 becomes 115 when whole, 115.5 when real.
  auto raised = [whole](double v) { return v + (whole ? std::trunc(v / 10) : v / 10); };
  return {raised(scale.low), raised(scale.high)};
}

}  // namespace vx
