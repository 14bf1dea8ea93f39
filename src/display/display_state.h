#pragma once
// What the last DISPLAY showed, and the screen area the processing commands use.

#include <cstdint>

namespace vx {

// The screen rectangle of the last display, with its zoom and subsample.
struct DisplayedArea {
  int first_line = 1;
  int first_sample = 1;
  int lines = 0;
  int samples = 0;
  int zoom = 1;
  int subsample = 1;
};

struct DisplayState {
  std::int32_t image_lines = 0;  // of the image (or buffer) being shown
  std::int32_t image_samples = 0;
  // Limits of the DN-to-level mapping; wide enough for unsigned 16-bit and
  // 32-bit images.
  std::int32_t dn_low = 0;
  std::int32_t dn_high = 255;
  std::int32_t start_line = 1;  // first image line and sample of the last display
  std::int32_t start_sample = 1;
  std::int32_t lines_shown = 0;  // NL, NS
  std::int32_t samples_shown = 0;
  int screen_line = 1;  // DSL, DSS
  int screen_sample = 1;
  int subsample = 1;
  int zoom = 1;
  int screen_lines_used = 0;
  int screen_samples_used = 0;
  int sample_bits = 8;
  int source_factor = 1;
  DisplayedArea area;
  DisplayedArea window_area;  // WINDOW's own copy, set by every display
};

}  // namespace vx
