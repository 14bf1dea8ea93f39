/*
 * Reads one line at a time from the innermost batch file, strips trailing carriage returns, and
 * drops that level with "DONE" when nothing is left.
 */
#include "command/batch.h"

#include <cstdio>

namespace vx {

BatchLine read_batch_line(Program& p) {
  std::FILE* file = p.state.batch_stack.back().get();
  std::string line;
  int c = 0;
  while ((c = std::fgetc(file)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
  // A last line without a newline is still returned; the call after it ends the level.
  if (c == EOF && line.empty()) {
    p.state.batch_stack.pop_back();
    return {"DONE", false};
  }
  while (!line.empty() && (line.back() == '\r')) line.pop_back();
  return {line, line.starts_with(";")};
}

}  // namespace vx
