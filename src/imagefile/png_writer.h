#pragma once
// The screen as a picture file: drawn through the frame's palette (a
// screenshot), or as the levels themselves with that palette (SAVE X.PNG).

#include <string>

#include "platform/host.h"

namespace vx {

// Writes an 8-bit RGB PNG; answers a message, empty on success.
[[nodiscard]] std::string write_png(const std::string& path, const Frame& frame);
// Writes an 8-bit indexed PNG whose indices are the levels and whose palette
// holds the first `colours` entries of the frame's palette (1 to 256).
[[nodiscard]] std::string write_indexed_png(const std::string& path, const Frame& frame,
                                            int colours);

}  // namespace vx
