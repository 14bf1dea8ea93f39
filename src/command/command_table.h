#pragma once
// The 41 commands, one row each: slot, table name, handler, help topic and
// syntax. The names the command loop matches and HELP's topics come from here.

#include <array>
#include <span>
#include <string_view>

#include "command/help_line.h"
#include "command/program.h"

namespace vx {

inline constexpr int kCommandCount = 41;
inline constexpr int kExitSlot = 12;
inline constexpr int kQuitSlot = 13;

struct CommandEntry {
  int slot = 0;
  // At most three characters; a first word that begins with them names the
  // command, the last such row winning.
  std::string_view name;
  CommandHandler handler = nullptr;
  std::span<const HelpLine> help;  // empty: HELP writes only its closing line
  std::string_view syntax;
};

[[nodiscard]] const std::array<CommandEntry, kCommandCount>& command_table();
// Slot of the line's first word, 0 when it names no command.
[[nodiscard]] int command_slot(std::string_view line);

// For commands whose work lives in a later part of the program.
void not_implemented_command(Program& p);

}  // namespace vx
