#pragma once
// DISPLAY SOURCE: the jump from a browse image to its full-resolution source.

namespace vx {

struct Program;

// Writes the browse command file that opens the source image at the cursor
// and runs it.
void display_source(Program& p);

}  // namespace vx
