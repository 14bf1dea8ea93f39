/*
 * Puts messages on the graphics screen, or on the text console while graphics mode is off. Running
 * messages move line_ down the screen, fixed ones jump to their own line, and both draw through
 * print_at_position(), which advances sample_ past the text. The width of each fixed message is
 * remembered so that the next one can wipe it. Key waits present the frame first, so that what was
 * drawn is visible.
 */
#include "display/message_output.h"

#include <algorithm>

#include "display/device.h"
#include "display/text_drawing.h"
#include "platform/host.h"

namespace vx {

namespace {

bool blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

int MessageOutput::normal_size() const { return device_.text_sizes().normal; }

void MessageOutput::print(std::string_view text) {
  if (!device_.graphics_active()) {
    write_console_line(text);
    return;
  }
  // A full screen is cleared and the text starts again at the top, without scrolling.
  if (line_ >= device_.lines()) {
    device_.erase(0);
    line_ = normal_size() + 2;
    sample_ = 1;
  }
  print_at_position(text);
  line_ += normal_size() + 5;
  sample_ = 1;
}

void MessageOutput::print_on(MessageLine which, std::string_view text) {
  // Counted before any output, so errors sent to the console are counted too.
  if (which == MessageLine::kTop) note_error(text);
  show_on(which, text);
}

void MessageOutput::print_notice(std::string_view text) { show_on(MessageLine::kTop, text); }

void MessageOutput::note_error(std::string_view text) {
  // Blanks only clear the line.
  if (blank(text)) return;
  ++errors_shown_;
  last_error_ = text;
}

void MessageOutput::show_on(MessageLine which, std::string_view text) {
  if (!device_.graphics_active()) {
    write_console_line(text);
    return;
  }
  line_ = fixed_line(which);
  sample_ = 1;
  int& width = widths_[static_cast<std::size_t>(which)];
  // Wipes the old message by its own width, because print_at_position() clears only as much as the
  // new text covers.
  if (width > 0) erase_text_area(device_, line_, sample_, normal_size(), width, 0);
  width = measure_string(text, normal_size());
  print_at_position(text);
}

void MessageOutput::print_at_position(std::string_view text) {
  if (!device_.graphics_active()) {
    host_.console_write(text);
    return;
  }
  const int width = measure_string(text, normal_size());
  erase_text_area(device_, line_, sample_, normal_size(), width, 0);
  draw_string(device_, text, line_, sample_, normal_size(), 0, device_.highest_level());
  sample_ += width;
  if (!blank(text)) host_.message_shown(text);
}

// With a normal size of 12 on 480 lines the three positions are 17, 456 and 475.
int MessageOutput::fixed_line(MessageLine which) const {
  switch (which) {
    case MessageLine::kTop:
      return normal_size() + 5;
    case MessageLine::kSecondToLast:
      return device_.lines() - normal_size() - 12;
    case MessageLine::kBottom:
      break;
  }
  return device_.lines() - 5;
}

ImageWindow MessageOutput::between_fixed_lines() const {
  const int first = text_lines_at(fixed_line(MessageLine::kTop), normal_size()).last + 1;
  const int last = text_lines_at(fixed_line(MessageLine::kSecondToLast), normal_size()).first - 1;
  // On a screen too short to leave a gap the height is 0, not negative.
  return {first, 1, std::max(last - first + 1, 0), device_.samples(), 1, 1};
}

void MessageOutput::write_console_line(std::string_view text) {
  host_.console_write(text);
  host_.console_write("\n");
}

KeyPress MessageOutput::wait_for_key() {
  host_.present(device_.frame());
  return read_key_press(host_);
}

KeyPress MessageOutput::wait_for_page_key() {
  if (host_.pages_wait()) return wait_for_key();
  host_.present(device_.frame());
  return {keys::kEnter, false};
}

}  // namespace vx
