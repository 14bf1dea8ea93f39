/*
 * Carries the label reader's questions, lists and errors to the screen through the program's
 * message output. A list starts on a cleared screen and finishing clears it again; while graphics
 * mode is off the clearing does nothing.
 */
#include "command/label_dialogue_screen.h"

namespace vx {

void ScreenLabelDialogue::clear_screen() {
  if (!p_.device.graphics_active()) return;
  p_.device.erase(0);
  // The erase took the messages away too, so widths remembered for them no longer hold.
  p_.messages.forget_widths();
  p_.messages.set_position(p_.device.text_sizes().normal + 5, 1);
}

void ScreenLabelDialogue::show_lines(const std::vector<std::string>& lines) {
  clear_screen();
  for (const std::string& line : lines) p_.messages.print(line);
}

void ScreenLabelDialogue::show_error(std::string_view text) {
  p_.messages.print_on(MessageLine::kTop, text);
}

void ScreenLabelDialogue::show_notice(std::string_view text) { p_.messages.print_notice(text); }

std::string ScreenLabelDialogue::ask(std::string_view prompt) {
  p_.messages.print_at_position(prompt);
  std::string answer = p_.messages.read_line(kCommandLineMax);
  // The next question starts on a line of its own.
  if (p_.device.graphics_active()) p_.messages.print("");
  return answer;
}

void ScreenLabelDialogue::finish() { clear_screen(); }

}  // namespace vx
