#pragma once
// HELP: the summary of every command, or the keywords of one.

#include <span>
#include <string_view>

#include "command/help_line.h"
#include "command/program.h"

namespace vx {

// The lines of a topic by command slot; slot 0 is the summary. Empty for the
// slots without a text of their own.
[[nodiscard]] std::span<const HelpLine> help_topic(int slot);

// HELP [command]
void help_command(Program& p);

}  // namespace vx
