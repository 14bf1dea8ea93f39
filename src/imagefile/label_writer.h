#pragma once
// The keyword label that every saved image starts with: an SFDU line, the
// record layout and one IMAGE object, in records of one image line each.

#include <cstdint>
#include <vector>

namespace vx {

// Records of line_length bytes that hold more than 2047 bytes of label.
[[nodiscard]] std::int64_t label_records_for(std::int64_t line_length);

// The label bytes, label_records_for(line_length) x line_length of them, the
// text padded with blanks. line_length is (bits x samples - 1) / 8 + 1 and
// must be at least 1. Unsigned 16- and 32-bit samples get a SAMPLE_TYPE row
// after SAMPLE_BITS, so that values above the signed range read back as
// written; real 32- and 64-bit samples get one naming them real; every
// other label is the fixed table.
[[nodiscard]] std::vector<std::uint8_t> build_label(std::int32_t lines, std::int32_t samples,
                                                    std::int32_t sample_bits,
                                                    std::int64_t line_length,
                                                    bool unsigned_samples = false,
                                                    bool real_samples = false);

}  // namespace vx
