#pragma once

namespace vx {

struct Program;

// SAVE fname [SL n] [SS n] [NL n] [NS n] [BP bits] | SAVE REFRESH
void save_command(Program& p);

}  // namespace vx
