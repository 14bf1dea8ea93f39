#include "command/keywords.h"
#include "command/program.h"
#include "processing/level_table.h"
#include "processing/operation_area.h"
#include "processing/processing_commands.h"

namespace vx {

// MASK LO n | HI n [WITh n] [SCReen]
void mask_command(Program& p) {
  const std::string& line = p.command_line;
  const int colours = p.device.colours();
  // LO wins when both are given; HI is not even read then.
  Keyword<std::int16_t> threshold = get_integer(line, "LO", 0);
  const bool low = threshold.present();
  if (!low) threshold = get_integer(line, "HI", 0);
  if (!threshold.present()) {
    p.messages.print_on(MessageLine::kTop, "Invalid Parameters");
    return;
  }
  const Keyword<std::int16_t> with = get_integer(line, "WIT", 0);
  const int replacement = with.present() ? with.value : (low ? 0 : colours - 1);
  apply_table_to_area(p, mask_table(threshold.value, low, replacement, colours));
}

}  // namespace vx
