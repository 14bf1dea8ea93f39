#pragma once
// Which lines and samples a histogram counts: a window given by keywords, or
// exactly the part of the image the last display put on the screen. Either
// way the window never reaches outside the image.

#include <cstdint>

#include "support/image_window.h"

namespace vx {

struct Extent {
  std::int32_t lines = 0;
  std::int32_t samples = 0;
};

// NL, NS after clipping (samples is the run read per line), every
// subsample-th line and sample of them counted; empty when none is.
struct CountWindow : ImageWindow {
  std::int32_t lines_counted = 0;
  std::int32_t samples_counted = 0;
  [[nodiscard]] std::int32_t line_of(std::int32_t j) const { return first_line + j * subsample; }
};

// SL, SS, NL, NS and SUB as typed: values below 1 count as 1; a window past
// the image's edge is cut there.
[[nodiscard]] CountWindow requested_window(const ImageWindow& asked, Extent source);
// The last display's window of the image cut to the source and to the part
// of its screen window that lies on the screen.
[[nodiscard]] CountWindow displayed_window(const ImageWindow& shown, const ImageWindow& on_screen,
                                           Extent source, Extent screen);

}  // namespace vx
