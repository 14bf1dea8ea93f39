/*
 * Loops over marking two ends, erasing the screen, redrawing and asking whether to go on. The
 * caller's redraw does the plotting, and its result decides whether the question is asked at all.
 * Question and instructions share one screen line, so one has to be wiped before the other is
 * drawn.
 */
#include "analysis/plot_zoom_dialogue.h"

#include "command/program.h"
#include "display/cursor.h"
#include "display/text_drawing.h"

namespace vx {

namespace {

constexpr int kDialogueSize = 8;
constexpr int kQuestionLine = 10;
constexpr char kQuestion[] = "Would you like to zoom again (y/n)?  ";
constexpr char kInstructions[] = "   Arrow keys move + around. +,- (in/de)crements cursor steps.";
constexpr char kSelectEnds[] = "Hit Return to Select End Points";

void show_instructions(Program& p, const PlotFrame& frame) {
  Device& device = p.device;
  const std::uint8_t level = device.highest_level();
  // Level 0 wipes the question left from the round before, whose place the instructions take.
  draw_string(device, kQuestion, kQuestionLine, 1, kDialogueSize, 0, 0);
  draw_string(device, kInstructions, kQuestionLine, 1, kDialogueSize, 0, level);
  const int centre = frame.left + frame.width() / 2;
  draw_string(device, kSelectEnds, device.lines() - 10,
              centre - measure_string(kSelectEnds, kDialogueSize) / 2, kDialogueSize, 0, level);
}

ScreenPoint marked_end(Program& p) {
  ScreenPoint end =
      interactive_cursor(p.device, p.host, p.messages, p.cursor, p.state.mouse_present);
  // Shifted by half the text size; the point returned is the unshifted one.
  draw_string(p.device, "*", end.line + 4, end.sample - 4, kDialogueSize, 0,
              p.device.highest_level());
  return end;
}

bool zoom_again(Program& p) {
  draw_string(p.device, kQuestion, kQuestionLine, 1, kDialogueSize, 0, p.device.highest_level());
  KeyPress key = p.messages.wait_for_key();
  // A script's answer is a line of its own.
  p.host.key_dialogue_ended();
  return key.is('y') || key.is('Y');
}

}  // namespace

void run_zoom_dialogue(Program& p, const PlotFrame& frame,
                       const std::function<bool(int, int)>& redraw) {
  do {
    show_instructions(p, frame);
    // Set once a round: the second end is picked without putting the cursor back here.
    p.cursor.screen_line = frame.bottom + 6;
    p.cursor.screen_sample = frame.right / 2;
    ScreenPoint first = marked_end(p);
    ScreenPoint second = marked_end(p);
    // Takes the stars and instructions away with the old plot.
    p.device.erase(0);
    p.messages.forget_widths();
    if (!redraw(first.sample, second.sample)) return;
  } while (zoom_again(p));
}

}  // namespace vx
