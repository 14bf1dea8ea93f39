#pragma once
// The memory copy of unit 0's 8-bit image, made at the open.

#include <cstdint>
#include <string>

#include "imagefile/image_units.h"

namespace vx {

// Up to this size a file's image is read whole at the open: one read into
// fresh memory costs less than the lease and its watcher and a read a line
// for a screen's worth of lines.
inline constexpr std::int64_t kReadWholeBytes = std::int64_t{4} << 20;

// Makes the copy when the memory switch is on and it fits (an interlaced GIF
// always). Lines that can be had in any order are filled only as far as they
// must be: decoded lines once read, a file's lines when it is about to change;
// others, and a file's image up to kReadWholeBytes, are read whole now. A message only when an
// interlaced GIF cannot be held.
[[nodiscard]] std::string copy_into_memory(ImageUnits& units, Allocator& allocator,
                                           const LabelReading& reading);

}  // namespace vx
