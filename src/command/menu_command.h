#pragma once
// Menus: a file of image, palette (.pal) and batch (.cmd) names to pick from.

#include "command/program.h"

namespace vx {

// MENU [file]: the chosen entry becomes the next command line.
void menu_command(Program& p);

}  // namespace vx
