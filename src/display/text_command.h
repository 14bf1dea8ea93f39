#pragma once
// TEXT: annotations typed onto the screen.

namespace vx {

struct Program;

void text_command(Program& p);

}  // namespace vx
