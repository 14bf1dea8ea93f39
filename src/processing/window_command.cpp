/*
 * Sets the displayed area from two corners, each typed or picked on the screen, or restores the
 * stored window area on CAN. The corners may come in either order; they are sorted before the
 * outline is drawn, and the new area is what lies inside that outline.
 */
#include <algorithm>

#include "command/keywords.h"
#include "command/program.h"
#include "display/cursor.h"
#include "display/rubber_box.h"
#include "processing/processing_commands.h"

namespace vx {

namespace {

ScreenPoint typed_corner(const Program& p, const Keyword<std::int16_t>& line,
                         const Keyword<std::int16_t>& sample) {
  // Kept on the screen, so the outline and the area inside it are there.
  return {std::clamp<int>(line.value, 1, p.device.lines()),
          std::clamp<int>(sample.value, 1, p.device.samples())};
}

}  // namespace

// WINDOW [L1 n S1 n] [L2 n S2 n] | CANcel
void window_command(Program& p) {
  const std::string& line = p.command_line;
  if (keyword_present(line, "CAN")) {
    p.view.area = p.view.window_area;
    return;
  }
  const bool mouse = p.state.mouse_present;
  const Keyword<std::int16_t> l1 = get_integer(line, "L1", 1);
  Cursor mark;
  ScreenPoint first;
  if (l1.present()) {
    first = typed_corner(p, l1, get_integer(line, "S1", 1));
  } else {
    p.messages.print_on(MessageLine::kSecondToLast, kCursorInstructions);
    first = interactive_cursor(p.device, p.host, p.messages, p.cursor, mouse);
    // Marks the picked corner while the second one is chosen.
    draw_cursor(p.device, mark, first.line, first.sample, p.device.highest_level());
  }
  const Keyword<std::int16_t> l2 = get_integer(line, "L2", 1);
  ScreenPoint second;
  if (l2.present()) {
    second = typed_corner(p, l2, get_integer(line, "S2", 1));
  } else {
    second = drag_box(p.device, p.host, p.messages, p.cursor, mouse, first);
  }
  // Comes before the early return below, so the mark does not stay on the screen when the box is
  // rejected.
  remove_cursor(p.device, mark);
  if (first.line == second.line || first.sample == second.sample) return;
  const int top = std::min(first.line, second.line), bottom = std::max(first.line, second.line);
  const int left = std::min(first.sample, second.sample);
  const int right = std::max(first.sample, second.sample);
  p.device.draw_box(top, left, bottom, right, p.device.highest_level(), true);
  // Leaves the outline itself out: corners 10, 20 and 50, 80 give an area from 11, 21 with 39
  // lines and 59 samples.
  p.view.area = {top + 1, left + 1, bottom - top - 1, right - left - 1, 1, 1};
}

}  // namespace vx
