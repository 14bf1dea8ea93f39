#pragma once

namespace vx {

struct Program;

// HISTOGRAM [letter] [SUB n] [NL n] [NS n] [SL n] [SS n] [CEN] [COL] [ORR | ZEL]
void histogram_command(Program& p);

}  // namespace vx
