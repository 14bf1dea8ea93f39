#pragma once
// Batch files and the command log: lines come from the innermost open batch
// file until it ends; every executed line can be copied to the log, which can
// itself be run as a batch file.

#include <string>

#include "command/program.h"

namespace vx {

// Batch levels open at once; one more is refused and stops the batch run.
inline constexpr std::size_t kBatchLevelsMax = 10;

struct BatchLine {
  std::string text;
  bool comment = false;  // a ";" line: neither run nor logged
};

// BATCH [file]: runs the file's lines (default BATCH.CMD).
void batch_command(Program& p);
// Runs an open file as the next batch level, as BATCH does with a named one.
void run_batch_file(Program& p, OwnedFile file);
// LOG ON | OPEN [file] | OFF | CLOSE
void log_command(Program& p);

// Next line of the innermost batch file, pre-processed; "DONE" when it ends.
[[nodiscard]] BatchLine read_batch_line(Program& p);

}  // namespace vx
