#include "command/keywords.h"
#include "command/program.h"
#include "processing/level_table.h"
#include "processing/operation_area.h"
#include "processing/processing_commands.h"

namespace vx {

namespace {

// The amount is the number after the command word itself.
void shift_area(Program& p, std::string_view command_word, int sign) {
  const int colours = p.device.colours();
  const Keyword<std::int16_t> amount = get_integer(p.command_line, command_word, 0);
  const int step = brightness_step(amount.has_value(), amount.value, colours);
  apply_table_to_area(p, shift_table(sign * step, colours));
}

}  // namespace

// BRIGHTEN [n] [SCReen]
void brighten_command(Program& p) { shift_area(p, "BRI", 1); }

// DARKEN [n] [SCReen]
void darken_command(Program& p) { shift_area(p, "DAR", -1); }

}  // namespace vx
