/*
 * Slants the operation area in place, passing its rows to slant_area together with whether LEF was
 * on the command line.
 */
#include "command/keywords.h"
#include "command/program.h"
#include "processing/cyclic_shift.h"
#include "processing/operation_area.h"
#include "processing/processing_commands.h"

namespace vx {

// SLANT [LEFt] [SCReen]
void slant_command(Program& p) {
  const ImageWindow area = operation_area(p);
  ScreenAreaLines rows(p, area);
  slant_area(rows, area.lines, area.samples, keyword_present(p.command_line, "LEF"));
}

}  // namespace vx
