#pragma once
// LABEL: the text label of the current image on the text console, page by page.

#include "command/program.h"

namespace vx {

// LABEL
void label_command(Program& p);

}  // namespace vx
