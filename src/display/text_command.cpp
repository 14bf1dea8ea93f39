#include "display/text_command.h"

#include <string>
#include <string_view>

#include "command/keywords.h"
#include "command/program.h"
#include "display/cursor.h"
#include "display/refresh_buffer.h"
#include "display/text_drawing.h"

namespace vx {

namespace {

constexpr std::size_t kTextMax = 80;
constexpr std::string_view kTextPrompt = "Please enter text:";

// The text between the first quote of the line and the last apostrophe, or the
// last double quote when there is no apostrophe. A line without quotes gives
// the command's value unchanged; an unclosed quote runs to the end of the line.
std::string quoted_text(std::string_view line, const std::string& value) {
  const std::size_t open = line.find_first_of("'\"");
  if (open == std::string_view::npos) return value;
  const bool apostrophe = line.find('\'') != std::string_view::npos;
  std::size_t close = line.rfind(apostrophe ? '\'' : '"');
  if (close <= open) close = line.size();
  return std::string(line.substr(open + 1, close - open - 1));
}

std::string ask_for_text(Program& p) {
  p.messages.print_on(MessageLine::kBottom, kTextPrompt);
  std::string text = p.messages.read_line(kTextMax);
  const int normal = p.device.text_sizes().normal;
  erase_text_area(p.device, p.device.lines() - 5, 1, normal,
                  measure_string(std::string(kTextPrompt) + text, normal), 0);
  return text;
}

}  // namespace

// TEXT 'text' [LINE=l] [SAMPLE=s] [NOPROMPT]
void text_command(Program& p) {
  const std::string& line = p.command_line;
  int at_line = get_integer(line, "LIN", 0).value;
  int at_sample = get_integer(line, "SAM", 0).value;
  const bool no_prompt = keyword_present(line, "NOP");
  const Keyword<std::string> value = get_text(line, "TEX", "");
  const bool given = value.has_value() && !value.value.starts_with("NOP");
  std::string text;
  if (given) {
    // Annotations keep the case in which they were typed.
    text = quoted_text(p.typed_line, value.value);
  } else {
    text = ask_for_text(p);
    // The prompt leaves no hole in the picture.
    if (!no_prompt) {
      const std::string message = redraw_from_refresh(p.device, p.refresh, p.allocator);
      if (!message.empty()) p.messages.print_on(MessageLine::kTop, message);
    }
  }

  const bool placed = at_line != 0 && at_sample != 0;
  if (!placed) {
    // NOPROMPT leaves out the instructions only: the cursor still places the text.
    if (!no_prompt) p.messages.print_on(MessageLine::kSecondToLast, kCursorInstructions);
    ScreenPoint point =
        interactive_cursor(p.device, p.host, p.messages, p.cursor, p.state.mouse_present);
    at_line = point.line;
    at_sample = point.sample;
  }
  p.messages.set_position(at_line - p.device.text_sizes().normal, at_sample);
  p.messages.print_at_position(text);
  p.messages.set_position(p.messages.line(), at_sample);
  // Placed by the cursor, the text has had its key already.
  if (no_prompt && placed) p.messages.wait_for_page_key();
}

}  // namespace vx
