#pragma once
// From the first instruction to the first prompt.

#include <string>
#include <vector>

#include "command/program.h"

namespace vx {

void start_up(Program& p, const std::vector<std::string>& arguments);
void draw_title_screen(Program& p);
// The command that the first program argument names (MENU, BATCH or FILE).
void run_startup_command(Program& p, const std::string& argument);

}  // namespace vx
