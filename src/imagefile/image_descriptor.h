#pragma once
// What a label says about the image that follows it. Counts and offsets are
// held in 32 bits and more, so large archive images do not overflow.
//
// The parser only copies what the label says: any field may hold a value no
// reader can use (negative or zero lines and samples, sample bits other than
// 1, 4, 8, 16 or 32, a line length of 0 for a compressed image, an image start
// that is negative or beyond the end of the file). Whoever opens the image
// checks them before reading a line.

#include <cstdint>
#include <string>

#include "imagefile/sample_layout.h"

namespace vx {

// An image whose lines are stored compressed, one record of Huffman-coded
// first differences per line, in records of variable length. Pointers count
// those records from 1.
struct CodedLayout {
  bool present = false;
  std::int64_t image_record = 0;
  std::int64_t encoding_histogram_record = 0;
  std::int64_t image_histogram_record = 0;  // 0: none
  std::int32_t line_bytes = 0;              // samples decoded per line: image, then suffix
};

struct ImageDescriptor : SampleLayout {
  std::int64_t suffix_bytes = 0;    // after the last sample (only enters line_length)
  std::string detached_image_file;  // empty: the image is in the label's file
  std::string palette_file;
  std::int64_t palette_offset = 0;    // 0: none
  std::int64_t histogram_offset = 0;  // 0: none
  std::string object_key = "^";       // "^" and the selected object's name
  std::string source_file;
  std::int32_t sampling_factor = 1;
  // The label's records are of variable length: the image is compressed in
  // an encoding that cannot be read (line_length is 0 too); its notice has
  // been shown.
  bool compressed = false;
  // Planes of a FITS cube; the first one is the image.
  std::int64_t planes = 1;
  // Why the image cannot be read (an encoding or sample type this program
  // does not decode); empty when it can.
  std::string refusal;
  CodedLayout coded;
  int label_kind_flag = 0;  // 1 after a keyword label, 0 after FITS
  int spectral_table_flag = 1;
  float start_wavelength = 0.0f;
  float wavelength_interval = 1.0f;
  std::string wavelength_unit = "PIXEL";
  float maximum_latitude = 0.0f;
  float minimum_latitude = 0.0f;
  float maximum_longitude = 0.0f;
  float minimum_longitude = 0.0f;
  // The label's physical value of a stored one: factor x stored + offset
  // (FITS BSCALE and BZERO, SCALING_FACTOR and OFFSET); set only when the
  // label gives a scaling that changes values.
  bool physical_scaling = false;
  double scaling_factor = 1.0;
  double scaling_offset = 0.0;
};

}  // namespace vx
