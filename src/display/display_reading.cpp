#include "display/display_reading.h"

#include "command/program.h"
#include "imagefile/image_units.h"

namespace vx {

Block take_display_block(Program& p, std::size_t bytes, int line) {
  return take_block_or_stop(p.allocator, bytes, "DISPLAY", line,
                            "Not enough memory for pixel buffer.\n");
}

std::string read_image_bytes(Program& p, std::int32_t line, std::int32_t first_sample,
                             std::span<std::uint8_t> out) {
  auto count = static_cast<std::int32_t>(out.size());
  return has_memory_copy(p.units) ? read_memory_samples(p.units, line, first_sample, count, out)
                                  : read_samples(p.units, 0, line, first_sample, count, out);
}

}  // namespace vx
