#pragma once
// HELP: the summary of every command, or the keywords of one.

#include <span>
#include <string_view>

#include "command/program.h"

namespace vx {

// Screen heights at which a topic stops for "Press any key to continue>>".
enum class PauseWhen {
  kNever,
  kAtMost200,
  kOver200AtMost400,
  kAtMost200OrOver400,
  kUnder300,
  kUnder400
};

struct HelpLine {
  std::string_view text;
  PauseWhen pause = PauseWhen::kNever;  // a pause stands in place of a text line
};

// The lines of a topic by command slot; slot 0 is the summary. Empty for the
// slots without a text of their own.
[[nodiscard]] std::span<const HelpLine> help_topic(int slot);

// HELP [command]
void help_command(Program& p);

}  // namespace vx
