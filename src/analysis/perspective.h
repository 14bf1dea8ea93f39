#pragma once
// The perspective view's geometry: one low curve per image line, each one
// screen line below the last, so that the lines stack into a relief.

#include <cstdint>
#include <span>

#include "analysis/curve.h"
#include "analysis/plot_frame.h"

namespace vx {

struct PerspectiveScreen {
  int lines = 0;
  int samples = 0;
};

// The frame of the k-th curve (from 0) of a line of samples values.
[[nodiscard]] PlotFrame perspective_frame(PerspectiveScreen screen, std::int32_t samples, int k);
// Whether the k-th curve still fits the screen (its first line and its base
// both above the last screen line).
[[nodiscard]] bool perspective_has_room(PerspectiveScreen screen, int k);
// The range of one line of numbers: its scale minimum and maximum, each
// raised by a tenth of itself (whole numbers by a tenth cut toward zero, as
// whole numbers read as doubles are when whole).
[[nodiscard]] ValueRange perspective_range(std::span<const std::int32_t> values);
[[nodiscard]] ValueRange perspective_range(std::span<const double> values, bool whole);

// The range of the bytes of an 8-bit image.
inline constexpr ValueRange kLevelRange{0, 255};

}  // namespace vx
