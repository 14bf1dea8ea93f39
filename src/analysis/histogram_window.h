#pragma once
// Which lines and samples a histogram counts: a window given by keywords, or
// exactly the part of the image the last display put on the screen. Either
// way the window never reaches outside the image.

#include <cstdint>

namespace vx {

struct Extent {
  std::int32_t lines = 0;
  std::int32_t samples = 0;
};

// SL, SS, NL, NS and SUB as typed (defaults already filled in).
struct CountRequest {
  std::int32_t first_line = 1;
  std::int32_t first_sample = 1;
  std::int32_t lines = 0;
  std::int32_t samples = 0;
  std::int32_t step = 1;
};

// The last display: its image window, step and zoom, and its screen corner.
struct ShownWindow {
  std::int32_t first_line = 1;
  std::int32_t first_sample = 1;
  std::int32_t lines = 0;
  std::int32_t samples = 0;
  std::int32_t step = 1;
  std::int32_t zoom = 1;
  std::int32_t screen_line = 1;
  std::int32_t screen_sample = 1;
};

struct CountWindow {
  std::int32_t first_line = 1;
  std::int32_t first_sample = 1;
  std::int32_t lines = 0;  // NL, NS after clipping: samples is the run read per line
  std::int32_t samples = 0;
  std::int32_t step = 1;
  std::int32_t lines_counted = 0;
  std::int32_t samples_counted = 0;
  [[nodiscard]] bool empty() const { return lines_counted < 1 || samples_counted < 1; }
  [[nodiscard]] std::int32_t line_of(std::int32_t j) const { return first_line + j * step; }
};

// Values below 1 count as 1; a window past the image's edge is cut there.
[[nodiscard]] CountWindow requested_window(const CountRequest& request, Extent source);
// The shown window cut to the source and to the part of it on the screen.
[[nodiscard]] CountWindow displayed_window(const ShownWindow& shown, Extent source, Extent screen);

}  // namespace vx
