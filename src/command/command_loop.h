#pragma once
// The command loop and the two ways a run ends.

#include <string>
#include <vector>

#include "command/program.h"

namespace vx {

// Obtains, converts, dispatches and logs one command line. Returns the slot run.
int run_one_cycle(Program& p);
// Runs the command named by the line as if it had been read (start-up, MENU).
void execute_command_line(Program& p, const std::string& line);
// How a run treats the errors its commands report.
struct RunRules {
  bool stop_at_first_error = false;  // end the run there, the error on standard error
};
// A run stopped at an error, or whose start-up command failed.
inline constexpr int kFailedRunStatus = 3;

// The whole run: start-up, the loop until EXIT or QUIT, and the shutdown.
// Returns the exit status (0, 1 memory still held, 2 fatal stop, 3 failed).
[[nodiscard]] int run_program(Program& p, const std::vector<std::string>& arguments,
                              RunRules rules = {});

// Report-if-not-empty: shows a non-empty text on the top message line.
bool report_if_not_empty(Program& p, const std::string& text);

}  // namespace vx
