#pragma once
// Commands handled by the command loop itself.

#include "command/program.h"

namespace vx {

// DONE (also EXIT and QUIT, whose shutdown the loop performs): does nothing.
void done_command(Program& p);
// SERIAL, PRINT: not available on this system.
void serial_command(Program& p);

}  // namespace vx
