/*
 * Prints to one stream and reads one-line answers from the other, both owned by the caller.
 */
#include "subimage/console_dialogue.h"

#include <istream>
#include <ostream>

namespace vx {

void ConsoleDialogue::show_lines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) out_ << line << '\n';
}

void ConsoleDialogue::show_error(std::string_view text) { out_ << text << '\n'; }

std::string ConsoleDialogue::ask(std::string_view prompt) {
  out_ << prompt << std::flush;
  std::string line;
  if (!std::getline(in_, line)) return {};
  // A line ended by CR LF still has its CR here, which would become part of a file name.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace vx
