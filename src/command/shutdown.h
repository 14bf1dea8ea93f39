#pragma once
// The ends of a run: the orderly shutdown of EXIT and QUIT, the fatal stop,
// and the memory tag error. Each returns the exit status.

#include <string>

#include "command/program.h"

namespace vx {

[[nodiscard]] int shut_down(Program& p);
[[nodiscard]] int fatal_stop(Program& p, const std::string& message);
[[nodiscard]] int memory_tag_error(Program& p, const std::string& report);

}  // namespace vx
