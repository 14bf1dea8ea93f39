/*
 * Prints a help topic row by row, breaking it into pages to suit the display height. help_command
 * takes the words after HELP, has command_slot turn them into a slot, and walks the lines
 * help_topic returns, where a pause entry either stops and starts a new page or is passed over.
 */
#include "command/help_command.h"

#include "command/command_table.h"
#include "command/help_topics.h"
#include "command/keywords.h"

namespace vx {

namespace {

bool pauses_on(PauseWhen when, int lines) {
  switch (when) {
    case PauseWhen::kNever:
      return false;
    case PauseWhen::kAtMost200:
      return lines <= 200;
    case PauseWhen::kOver200AtMost400:
      return lines > 200 && lines <= 400;
    case PauseWhen::kAtMost200OrOver400:
      return lines <= 200 || lines > 400;
    case PauseWhen::kUnder300:
      return lines < 300;
    case PauseWhen::kUnder400:
      return lines < 400;
  }
  return false;
}

void start_page(Program& p) {
  p.device.erase(0);
  p.messages.forget_widths();
  p.messages.set_position(p.device.text_sizes().normal + 5, 1);
}

void page_pause(Program& p) {
  p.messages.print("Press any key to continue>>");
  p.messages.wait_for_page_key();
  start_page(p);
}

}  // namespace

std::span<const HelpLine> help_topic(int slot) {
  if (slot == 0) return help_text::kSummary;
  // Slots count from 1 and table rows from 0, so slot 1 reads row 0.
  if (slot < 1 || slot > kCommandCount) return {};
  return command_table()[static_cast<std::size_t>(slot - 1)].help;
}

// HELP [command]
void help_command(Program& p) {
  if (p.device.graphics_active()) start_page(p);
  // Skips the four letters of HELP: "HELP SET" leaves " SET", blank included.
  std::string_view topic =
      p.command_line.size() > 4 ? std::string_view(p.command_line).substr(4) : "";
  for (const HelpLine& line : help_topic(command_slot(topic))) {
    if (line.pause == PauseWhen::kNever) {
      p.messages.print(line.text);
    } else if (pauses_on(line.pause, p.device.lines())) {
      page_pause(p);
    }
  }
  p.messages.print(" ");
}

}  // namespace vx
