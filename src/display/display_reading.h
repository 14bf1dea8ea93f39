#pragma once
// What DISPLAY reads with: its working memory and the picture it shows.

#include <cstddef>
#include <optional>

#include "processing/image_source.h"
#include "support/allocator.h"

namespace vx {

struct Program;

// DISPLAY's working memory; running out of it is a fatal stop.
[[nodiscard]] WorkingMemory display_memory(Program& p);
[[nodiscard]] Block take_display_block(Program& p, std::size_t bytes, int line);

// The current image, or the buffer named (which holds a picture).
[[nodiscard]] ImageSource display_source_of(Program& p, std::optional<BufferIndex> buffer);

}  // namespace vx
