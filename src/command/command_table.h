#pragma once
// The 41 commands: slot, table name and handler, as plain data.

#include <array>
#include <string_view>

#include "command/program.h"

namespace vx {

// Four-character slots; HELP lists the commands from the same text.
inline constexpr std::string_view kCommandNames =
    "FIL DIS ERA SET HIS PAL STR CUR PRO REF HEL EXI QUI DON BAT SAV CD  DIR TYP SYS >   "
    "MEN LAB TEX OVE BRO PLO SER PRI NEG BRI DAR ENH SLA LOG PER COP MER MAS WIN ROT";

inline constexpr int kExitSlot = 12;
inline constexpr int kQuitSlot = 13;

struct CommandEntry {
  int slot = 0;
  std::string_view name;
  CommandHandler handler = nullptr;
};

[[nodiscard]] const std::array<CommandEntry, 41>& command_table();
// Slot of the line's first word, 0 when it names no command.
[[nodiscard]] int command_slot(std::string_view line);

// For commands whose work lives in a later part of the program.
void not_implemented_command(Program& p);

}  // namespace vx
