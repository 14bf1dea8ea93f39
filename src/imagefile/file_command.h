#pragma once

#include "command/program.h"

namespace vx {

void file_command(Program& p);

}  // namespace vx
