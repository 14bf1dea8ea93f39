#pragma once
// The commands that draw curves of levels or values: PROFILE, PLOT, PERSPECTIVE.

namespace vx {

struct Program;

// PROFILE: two points with the cursor, the levels between them plotted below.
void profile_command(Program& p);
// PLOT [LIN n] [COL n] [MIN n] [MAX n] [SYM text] [OVE] [ZOO]
void plot_command(Program& p);
// PERSPECTIVE [SL n] [MIN n] [MAX n] [SCR]
void perspective_command(Program& p);

}  // namespace vx
