#pragma once
// Copies a window whose lines go out just as the file stores them, a piece of
// many lines per read and per write, without looking at a sample; lines that
// lie back to back in the file go over in the kernel from file to file.

#include <string>

#include "subimage/window_copy.h"

namespace vx {

// Whether the window can be copied so: every line and sample kept, samples
// delivered as stored (see reads_as_stored), and a line of the window no
// larger than a piece.
[[nodiscard]] bool copies_as_stored(const ImageUnits& units, const SubimageWindow& window);

// Unit 1 open for writing as for copy_window. A message on failure.
[[nodiscard]] std::string copy_as_stored(ImageUnits& units, Allocator& allocator,
                                         const SubimageWindow& window);

}  // namespace vx
