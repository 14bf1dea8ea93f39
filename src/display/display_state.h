#pragma once
// What the last DISPLAY showed, and the screen area the processing commands use.

#include <cstdint>

#include "support/image_window.h"

namespace vx {

struct DisplayState {
  std::int32_t image_lines = 0;  // of the image (or buffer) being shown
  std::int32_t image_samples = 0;
  // Limits of the DN-to-level mapping; wide enough for unsigned 16-bit and
  // unsigned 32-bit images.
  std::int64_t dn_low = 0;
  std::int64_t dn_high = 255;
  // The limits for images of real samples.
  double real_low = 0.0;
  double real_high = 1.0;
  // The last display: its window of the image (SL, SS, NL, NS) and where it
  // went on the screen (DSL, DSS, screen lines and samples used), both at its
  // ZOOM and SUB. CURSOR, HISTOGRAM CEN and the moves work from these.
  ImageWindow shown;
  ImageWindow screen;
  int sample_bits = 8;
  int source_factor = 1;
  // The displayed area the processing commands work on: the screen window of
  // the last display until WINDOW or ROTATE change it.
  ImageWindow area;
  ImageWindow window_area;  // WINDOW's own copy, set by every display
};

}  // namespace vx
