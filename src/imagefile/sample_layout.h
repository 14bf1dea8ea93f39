#pragma once
// Where the samples of an image lie in its file and how they are stored: what
// a label says and what an image unit reads by.

#include <cstdint>
#include <optional>

namespace vx {

struct SampleLayout {
  std::int32_t lines = 0;
  std::int32_t samples = 0;
  std::int32_t sample_bits = 0;
  std::int64_t line_length = 0;   // bytes from the start of one line to the next
  std::int64_t prefix_bytes = 0;  // before the first sample of every line
  std::int64_t image_start = 0;   // byte offset of the first line in the image file
  // First line's offset when image_start is 0: a keyword label's image start,
  // or the header size (LBLSIZE plus NLB lines; FITS cards to END in whole
  // 2880-byte blocks, the whole file rounded up when it has no END card).
  std::int64_t header_bytes = 0;
  // 16- and 32-bit samples are stored most significant byte first.
  bool most_significant_first = false;
  // 16-bit samples are unsigned (0 to 65535) rather than signed.
  bool unsigned_samples = false;
  // FITS with BZERO 32768 (2^31 for 32 bits): the file holds signed values v
  // and the sample is v + BZERO, i.e. the stored word with its top bit flipped.
  // Readers apply it after putting the bytes in order; unsigned_samples is
  // set too.
  bool fits_zero_offset = false;
  // Samples are IEEE floating point of 32 or 64 bits.
  bool real_samples = false;
  // The stored value that marks a sample with no data (FITS BLANK).
  std::optional<std::int64_t> blank_value;
};

}  // namespace vx
