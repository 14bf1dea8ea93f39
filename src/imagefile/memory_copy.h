#pragma once
// The memory copy of unit 0's 8-bit image, made at the open.

#include <string>

#include "imagefile/image_units.h"

namespace vx {

// Makes the copy when the memory switch is on and it fits (an interlaced GIF
// always). Lines that can be had in any order are filled only as far as they
// must be: decoded lines once read, a file's lines when it is about to change;
// others are read whole now. A message only when an interlaced GIF cannot be
// held.
[[nodiscard]] std::string copy_into_memory(ImageUnits& units, Allocator& allocator,
                                           const LabelReading& reading);

}  // namespace vx
