#include "command/command_table.h"

#include "command/keywords.h"
#include "command/loop_commands.h"
#include "display/text_command.h"
#include "imagefile/file_command.h"
#include "imagefile/save_command.h"

namespace vx {

const std::array<CommandEntry, 41>& command_table() {
  static const std::array<CommandEntry, 41> table{{
      {1, "FIL", file_command},
      {2, "DIS", not_implemented_command},
      {3, "ERA", not_implemented_command},
      {4, "SET", not_implemented_command},
      {5, "HIS", not_implemented_command},
      {6, "PAL", not_implemented_command},
      {7, "STR", not_implemented_command},
      {8, "CUR", not_implemented_command},
      {9, "PRO", not_implemented_command},
      {10, "REF", not_implemented_command},
      {11, "HEL", not_implemented_command},
      {12, "EXI", done_command},
      {13, "QUI", done_command},
      {14, "DON", done_command},
      {15, "BAT", not_implemented_command},
      {16, "SAV", save_command},
      {17, "CD", not_implemented_command},
      {18, "DIR", not_implemented_command},
      {19, "TYP", not_implemented_command},
      {20, "SYS", not_implemented_command},
      {21, ">", not_implemented_command},
      {22, "MEN", not_implemented_command},
      {23, "LAB", not_implemented_command},
      {24, "TEX", text_command},
      {25, "OVE", not_implemented_command},
      {26, "BRO", not_implemented_command},
      {27, "PLO", not_implemented_command},
      {28, "SER", serial_command},
      {29, "PRI", serial_command},
      {30, "NEG", not_implemented_command},
      {31, "BRI", not_implemented_command},
      {32, "DAR", not_implemented_command},
      {33, "ENH", not_implemented_command},
      {34, "SLA", not_implemented_command},
      {35, "LOG", not_implemented_command},
      {36, "PER", not_implemented_command},
      {37, "COP", not_implemented_command},
      {38, "MER", not_implemented_command},
      {39, "MAS", not_implemented_command},
      {40, "WIN", not_implemented_command},
      {41, "ROT", not_implemented_command},
  }};
  return table;
}

int command_slot(std::string_view line) { return match_word(line, kCommandNames); }

void not_implemented_command(Program& p) { p.messages.print_on(MessageLine::kTop, "Not implemented yet."); }

}  // namespace vx
