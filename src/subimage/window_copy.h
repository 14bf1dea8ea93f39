#pragma once
// Copies a window of unit 0, every n-th line and sample, to unit 1.

#include <cstdint>
#include <string>

#include "imagefile/image_units.h"
#include "support/image_window.h"

namespace vx {

// Lines and samples are subsampled by factors of their own.
struct SubimageWindow {
  ImageWindow input;  // within the image
  std::int32_t line_factor = 1;
  std::int32_t sample_factor = 1;
  [[nodiscard]] std::int32_t output_lines() const { return input.lines / line_factor; }
  [[nodiscard]] std::int32_t output_samples() const { return input.samples / sample_factor; }
};

// The message the copy would end with because the input file cannot hold the
// window's first line, found before anything is reserved for it (a label may
// claim lines of gigabytes); empty when the copy may begin.
[[nodiscard]] std::string window_past_end_of_file(ImageUnits& units, const SubimageWindow& window);

// Unit 1 must be open for writing with the window's output size and unit 0's
// sample bits. Holds one input line at a time. A message on failure.
[[nodiscard]] std::string copy_window(ImageUnits& units, Allocator& allocator,
                                      const SubimageWindow& window);

}  // namespace vx
