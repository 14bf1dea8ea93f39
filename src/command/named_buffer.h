#pragma once
// Commands that work on an image buffer name it by one letter as the value of
// their command word: DISPLAY B, HISTOGRAM B, ERASE B, COPY A B.

#include <optional>
#include <string_view>

#include "processing/image_buffers.h"

namespace vx {

[[nodiscard]] std::optional<BufferIndex> named_buffer(std::string_view line);

}  // namespace vx
