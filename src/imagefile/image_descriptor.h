#pragma once
// What a label says about the image that follows it. Counts and offsets are
// held in 32 bits and more, so large archive images do not overflow.

#include <cstdint>
#include <string>

namespace vx {

struct ImageDescriptor {
  std::int32_t lines = 0;
  std::int32_t samples = 0;
  std::int32_t sample_bits = 0;
  std::int64_t line_length = 0;   // bytes from the start of one line to the next
  std::int64_t prefix_bytes = 0;
  std::int64_t suffix_bytes = 0;
  std::int64_t image_start = 0;   // byte offset of the first line in the image file
  std::int64_t header_bytes = 0;  // first line's offset when image_start is 0
  std::string detached_image_file;
  std::string palette_file;
  std::int64_t palette_offset = 0;
  std::int64_t histogram_offset = 0;
  std::string object_key = "^";
  std::string source_file;
  std::int32_t sampling_factor = 1;
  bool most_significant_first = false;  // 16/32-bit samples reversed when read
  bool unsigned_samples = false;
  int label_kind_flag = 0;     // 1 after a keyword label, 0 after FITS
  int spectral_table_flag = 1;
  float start_wavelength = 0.0f;
  float wavelength_interval = 1.0f;
  std::string wavelength_unit = "PIXEL";
  float maximum_latitude = 0.0f;
  float minimum_latitude = 0.0f;
  float maximum_longitude = 0.0f;
  float minimum_longitude = 0.0f;
};

}  // namespace vx
