#pragma once
// The screen as a picture file: every level drawn through the frame's palette.

#include <string>

#include "platform/host.h"

namespace vx {

// Writes an 8-bit RGB PNG; answers a message, empty on success.
[[nodiscard]] std::string write_png(const std::string& path, const Frame& frame);

}  // namespace vx
