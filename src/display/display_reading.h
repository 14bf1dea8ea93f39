#pragma once
// The buffers DISPLAY reads into and the reads of the current 8-bit image.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "support/allocator.h"

namespace vx {

struct Program;

// A DISPLAY buffer; running out of memory for it is a fatal stop.
[[nodiscard]] Block take_display_block(Program& p, std::size_t bytes, int line);

// A run of the current 8-bit image, from its memory copy when there is one.
[[nodiscard]] std::string read_image_bytes(Program& p, std::int32_t line, std::int32_t first_sample,
                                           std::span<std::uint8_t> out);

}  // namespace vx
