/*
 * Has two points picked with the cursor and plots the levels between them, reading the picture
 * before the plot covers it.
 */
#include "analysis/analysis_commands.h"
#include "analysis/plot_frame.h"
#include "analysis/profile.h"
#include "command/program.h"
#include "display/cursor.h"

namespace vx {

// PROFILE
void profile_command(Program& p) {
  const bool mouse = p.state.mouse_present;
  p.messages.print_on(MessageLine::kSecondToLast, kCursorInstructions);
  ScreenPoint first = interactive_cursor(p.device, p.host, p.messages, p.cursor, mouse);
  Cursor mark;
  // A cursor of its own keeps the first point in view while the second is picked; it is removed
  // before the levels are read.
  draw_cursor(p.device, mark, first.line, first.sample, p.device.highest_level());
  ScreenPoint second = interactive_cursor(p.device, p.host, p.messages, p.cursor, mouse);
  remove_cursor(p.device, mark);
  // Cleared once the points are down, so no instruction stays under the plot.
  clear_chart_text_area(p.device);
  // Two equal points leave the strip cleared and nothing plotted.
  if (first.line == second.line && first.sample == second.sample) return;
  draw_profile(p.device, trace_profile(p.device, first, second));
}

}  // namespace vx
