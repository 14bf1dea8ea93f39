/*
 * Carries out the CURSOR command: it takes a screen position from the command line or from the
 * user, converts it to an image position and prints that with the image value there. The
 * conversion relies on the shown and screen windows of the current view, and its result stays in
 * the program's cursor.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "command/keywords.h"
#include "command/program.h"
#include "display/cursor.h"
#include "display/screen_commands.h"
#include "imagefile/image_units.h"

namespace vx {

namespace {

// The image's value under the cross as stored, and the physical value when
// the label scales it; nothing off the image.
std::string value_text(Program& p) {
  const UnitDescriptor& image = p.units.unit[0];
  double value = 0.0;
  if (!p.units.image_open ||
      !read_line_reals(p.units, 0, p.cursor.image_line, p.cursor.image_sample, 1, {&value, 1})
           .empty())
    return {};
  // A blank sample or a real NaN holds no value to scale.
  if (std::isnan(value)) return "   Value : NaN";
  char text[80];
  const int used = std::snprintf(
      text, sizeof text, image.real_samples ? "   Value : %.6g" : "   Value : %.10g", value);
  const ImageDescriptor& label = p.units.descriptor;
  // The physical value is appended after the characters already written: a stored 100 with factor
  // 0.5 and offset 2 shows 52.
  if (label.physical_scaling && !image.gif && used > 0)
    std::snprintf(text + used, sizeof text - static_cast<std::size_t>(used), "   Physical : %.6g",
                  label.scaling_factor * value + label.scaling_offset);
  return text;
}

}  // namespace

// CURSOR [DSL n DSS n]
void cursor_command(Program& p) {
  Keyword<std::int16_t> dsl = get_integer(p.command_line, "DSL", 1);
  ScreenPoint point{dsl.value, get_integer(p.command_line, "DSS", 1).value};
  // DSL alone decides: without it the user places the cursor, even if DSS was given.
  if (!dsl.present()) {
    p.messages.print_on(MessageLine::kSecondToLast, kCursorInstructions);
    point = interactive_cursor(p.device, p.host, p.messages, p.cursor, p.state.mouse_present);
    // The command line now carries the position as if it had been typed.
    char line[48];
    std::snprintf(line, sizeof line, "CURSOR DSL %d DSS %d", point.line, point.sample);
    p.replace_command_line(line);
  }
  const ImageWindow& shown = p.view.shown;
  const ImageWindow& screen = p.view.screen;
  // At least 1, so the division below is defined, and 64 bits wide, so the products are too. With
  // both first samples at 1, screen sample 11 is image sample 21 at subsample 2, but 3 at zoom 4
  // (10 / 4 = 2, plus 1).
  const std::int64_t sub = std::max(screen.subsample, 1);
  const std::int64_t zoom = std::max(screen.zoom, 1);
  p.cursor.image_sample = static_cast<std::int32_t>(
      (point.sample - screen.first_sample) * sub / zoom + shown.first_sample);
  p.cursor.image_line =
      static_cast<std::int32_t>((point.line - screen.first_line) * sub / zoom + shown.first_line);
  char text[80];
  std::snprintf(text, sizeof text, "Line : %5d   Sample : %5d", p.cursor.image_line,
                p.cursor.image_sample);
  p.messages.print_on(MessageLine::kSecondToLast, std::string(text) + value_text(p));
}

}  // namespace vx
