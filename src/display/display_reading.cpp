/*
 * Gives DISPLAY's own blocks and its image sources the same allocator, module name and
 * out-of-memory text.
 */
#include "display/display_reading.h"

#include "command/program.h"

namespace vx {

namespace {

constexpr const char* kDisplayModule = "DISPLAY";
constexpr const char* kNoPixelBuffer = "Not enough memory for pixel buffer.\n";

}  // namespace

// Holds the address of p's allocator, so it must not outlive p.
WorkingMemory display_memory(Program& p) { return {&p.allocator, kDisplayModule, kNoPixelBuffer}; }

Block take_display_block(Program& p, std::size_t bytes, int line) {
  return take_block_or_stop(p.allocator, bytes, kDisplayModule, line, kNoPixelBuffer);
}

ImageSource display_source_of(Program& p, std::optional<BufferIndex> buffer) {
  if (buffer) return ImageSource::of_buffer(p.buffers, *buffer, display_memory(p));
  return ImageSource::of_image(p.units, display_memory(p));
}

}  // namespace vx
