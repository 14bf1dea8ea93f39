#pragma once
// ROTATE's geometry: a turn by a whole number of degrees about the centre of
// an area, in fixed point (cosine and sine x 10000). On the screen, where
// lines grow downward, a positive angle turns the picture counter-clockwise.

#include <cstdint>
#include <span>

namespace vx {

struct ScreenRect {
  int first_line = 1;
  int first_sample = 1;
  int lines = 0;
  int samples = 0;
  [[nodiscard]] int last_line() const { return first_line + lines - 1; }
  [[nodiscard]] int last_sample() const { return first_sample + samples - 1; }
};

class Rotation {
 public:
  Rotation(int degrees, const ScreenRect& area);

  // The box the area's corners turn into, cut to the screen.
  [[nodiscard]] ScreenRect turned_bounds(int screen_lines, int screen_samples) const;

  // Output line `line` from sample first_sample on: every pixel whose source
  // lies in the area takes the source's level (source holds the area's rows,
  // each area.samples wide); the others keep what `out` held. A source on
  // the last screen sample counts as outside.
  void turn_line(std::span<const std::uint8_t> source, int screen_samples, int line,
                 int first_sample, std::span<std::uint8_t> out) const;

 private:
  std::int32_t cos_ = 0;  // x 10000
  std::int32_t sin_ = 0;
  ScreenRect area_;
  int centre_line_ = 0;
  int centre_sample_ = 0;
};

}  // namespace vx
