#pragma once
// DISPLAY: a window of the current image on the screen and in the refresh buffer.

namespace vx {

struct Program;

// DISPLAY [A-Z] [SL SS NL NS n] [DSL DSS n] [CURSOR] [SUB n] [ZOOM n] [CENTER]
//         [LEFT RIGHT UP DOWN n] [FLIP] [NOPROMPT] [SOURCE] [AUTOSET pct]
void display_command(Program& p);

}  // namespace vx
