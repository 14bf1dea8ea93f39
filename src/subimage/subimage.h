#pragma once
// The subimage program: asks for an input image, a window and subsampling
// factors on the console, or takes them from its command line, and writes
// the window as a new labelled image.

#include <iosfwd>

#include "subimage/arguments.h"

namespace vx {

// Exit status: 0 when the output was written, 1 after a message.
[[nodiscard]] int run_subimage(std::istream& in, std::ostream& out);
// The same cut without questions; messages (and any question the label
// reader must ask of an unlabelled input) go to out.
[[nodiscard]] int run_subimage(const SubimageRequest& request, std::istream& in, std::ostream& out);

}  // namespace vx
