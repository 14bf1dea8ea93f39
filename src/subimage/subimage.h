#pragma once
// The subimage program: asks for an input image, a window and subsampling
// factors on the console and writes the window as a new labelled image.

#include <iosfwd>

namespace vx {

// Exit status: 0 when the output was written, 1 after a message.
[[nodiscard]] int run_subimage(std::istream& in, std::ostream& out);

}  // namespace vx
