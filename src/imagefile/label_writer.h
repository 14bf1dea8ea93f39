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
// must be at least 1.
[[nodiscard]] std::vector<std::uint8_t> build_label(std::int32_t lines, std::int32_t samples,
                                                    std::int32_t sample_bits,
                                                    std::int64_t line_length);

}  // namespace vx
