#pragma once
// The operating system commands: CD, DIR, TYPE, and the shell escape (SYSTEM, >).

#include "command/program.h"

namespace vx {

// CD [path]
void cd_command(Program& p);
// DIR [mask] | TYPE file | SYSTEM | > [command]: in text mode, then back to the picture.
void system_command(Program& p);

}  // namespace vx
