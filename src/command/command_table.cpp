#include "command/command_table.h"

#include "analysis/histogram_command.h"
#include "command/batch.h"
#include "command/dos_commands.h"
#include "command/help.h"
#include "command/keywords.h"
#include "command/label_listing.h"
#include "command/loop_commands.h"
#include "command/menu.h"
#include "command/set_command.h"
#include "display/display_command.h"
#include "display/screen_commands.h"
#include "display/text_command.h"
#include "imagefile/file_command.h"
#include "imagefile/save_command.h"
#include "palette/palette_command.h"

namespace vx {

const std::array<CommandEntry, 41>& command_table() {
  static const std::array<CommandEntry, 41> table{{
      {1, "FIL", file_command},
      {2, "DIS", display_command},
      {3, "ERA", erase_command},
      {4, "SET", set_command},
      {5, "HIS", histogram_command},
      {6, "PAL", palette_command},
      {7, "STR", stretch_command},
      {8, "CUR", cursor_command},
      {9, "PRO", not_implemented_command},
      {10, "REF", refresh_command},
      {11, "HEL", help_command},
      {12, "EXI", done_command},
      {13, "QUI", done_command},
      {14, "DON", done_command},
      {15, "BAT", batch_command},
      {16, "SAV", save_command},
      {17, "CD", cd_command},
      {18, "DIR", system_command},
      {19, "TYP", system_command},
      {20, "SYS", system_command},
      {21, ">", system_command},
      {22, "MEN", menu_command},
      {23, "LAB", label_command},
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
      {35, "LOG", log_command},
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

void not_implemented_command(Program& p) {
  p.messages.print_on(MessageLine::kTop, "Not implemented yet.");
}

}  // namespace vx
