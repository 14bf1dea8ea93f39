#pragma once
// Batch files: lines come from the innermost open file until it ends.

#include <string>

#include "command/program.h"

namespace vx {

struct BatchLine {
  std::string text;
  bool comment = false;  // a ";" line: neither run nor logged
};

// Next line of the innermost batch file, pre-processed; "DONE" when it ends.
[[nodiscard]] BatchLine read_batch_line(Program& p);

}  // namespace vx
