#pragma once
// ROTATE's geometry: a turn by a whole number of degrees about the centre of
// an area, in fixed point (cosine and sine x 10000). On the screen, where
// lines grow downward, a positive angle turns the picture counter-clockwise.

#include <cstdint>
#include <span>

#include "support/image_window.h"

namespace vx {

class Rotation {
 public:
  Rotation(int degrees, const ImageWindow& area);

  // The box the area's corners turn into, cut to the screen.
  [[nodiscard]] ImageWindow turned_bounds(int screen_lines, int screen_samples) const;

  // Output line `line` from sample first_sample on: every pixel whose source
  // lies in the area takes the source's level (source holds the area's rows,
  // each area.samples wide); the others keep what `out` held. A source on
  // the last screen sample counts as outside.
  void turn_line(std::span<const std::uint8_t> source, int screen_samples, int line,
                 int first_sample, std::span<std::uint8_t> out) const;

 private:
  std::int32_t cos_ = 0;  // x 10000
  std::int32_t sin_ = 0;
  ImageWindow area_;
  int centre_line_ = 0;
  int centre_sample_ = 0;
};

}  // namespace vx
