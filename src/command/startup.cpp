/*
 * Sets the shared state to its starting values, then runs the command for the first program
 * argument or, without one, draws the title screen. The display type is chosen first because the
 * cursor, the message position and the refresh buffer take their sizes from the device. The
 * environment is read before the refresh buffer is activated, since it can change that buffer's
 * file name.
 */
#include "command/startup.h"

#include <cstdlib>

#include "command/command_loop.h"
#include "command/keywords.h"
#include "display/cursor.h"
#include "display/text_drawing.h"
#include "imagefile/image_units.h"
#include "platform/paths.h"

namespace vx {

namespace {

void read_environment(ProgramState& state) {
  // The file name is appended with no separator, so the variable must end in one: "D:\TMP\" gives
  // "D:\TMP\REFRESH.TMP". An unset variable leaves the built-in name.
  if (const char* refresh = std::getenv("VXREFRESH"))
    state.refresh_file = std::string(refresh) + "REFRESH.TMP";
  if (const char* browse = std::getenv("VXBROWSE")) {
    state.browse_file = std::string(browse) + "BROWSE.CMD";
    state.select_file_name = std::string(browse) + "VANTIX.SEL";
  }
  if (const char* palette = std::getenv("VXPALETTE")) state.palette_directory = palette;
}

}  // namespace

void draw_title_screen(Program& p) {
  const TextSizes& sizes = p.device.text_sizes();
  std::uint8_t level = p.device.highest_level();
  draw_string(p.device, "Welcome to VANTIX", 30, 50, sizes.large, 0, level);
  draw_string(p.device, "The Image Display Program", 50, 40, sizes.normal, 0, level);
  draw_string(p.device, "Version 7.7", 72, 80, sizes.normal, 0, level);
  draw_string(p.device, "Use HELP SET to see display options.", 120, 10, sizes.small, 0, level);
}

void run_startup_command(Program& p, const std::string& argument) {
  // The kind is the file name's: a dot in a directory name ("./", "v1.0/") says nothing.
  const std::size_t name_start = argument.find_last_of("/\\");
  const std::size_t dot = argument.rfind('.');
  // In "./data/moon" the last dot is at 0 and the last slash at 6, so there is no extension and
  // the argument is refused; in "v1.0/moon.img" the dot at 9 follows the slash at 4 and counts.
  if (dot == std::string::npos || (name_start != std::string::npos && dot < name_start)) {
    p.messages.print_on(MessageLine::kTop, "Illegal command line entry");
    return;
  }
  // Upper-cased for the comparisons only; the argument itself goes into the command as typed. An
  // extension not listed below, even an empty one, is taken for an image.
  std::string extension = to_upper_ascii(argument.substr(dot + 1));
  if (extension == "MNU") return execute_command_line(p, "MENU " + argument);
  if (extension == "CMD" || extension == "BAT") return execute_command_line(p, "BATCH " + argument);
  execute_command_line(p, "FILE " + argument);
  // FILE may have failed to open the image, and then there is nothing to display.
  if (!p.units.image_open) return;
  // Seen at once and whole; wider samples would be black or white at the
  // limits FILE starts them with.
  const UnitDescriptor& image = p.units.unit[0];
  // 16-bit integers get AUTO; 8-bit and real samples do not.
  const bool wide_integers = image.sample_bits > 8 && !image.real_samples;
  execute_command_line(p, wide_integers ? "DISPLAY FIT AUTO" : "DISPLAY FIT");
}

void start_up(Program& p, const std::vector<std::string>& arguments) {
  p.device.choose_display_type();
  reset_cursor(p.cursor, p.device);
  p.messages.set_position(p.device.text_sizes().normal + 5, 1);
  p.state.refresh_line_count = 0;
  p.view = DisplayState{};
  p.state.startup_directory = current_directory();
  p.state.mouse_present = p.host.mouse_present();
  read_environment(p.state);
  // Kept in memory only: a disk copy is made when SET REFRESH ON asks for it.
  p.state.refresh_line_count =
      p.refresh.activate(p.device.samples(), p.device.lines(), false, p.state.refresh_file);
  // Only the first argument is used; further ones are ignored.
  if (!arguments.empty()) {
    run_startup_command(p, arguments.front());
  } else {
    draw_title_screen(p);
  }
  if (arguments.empty()) p.messages.print_on(MessageLine::kSecondToLast, "Type HELP for help");
  p.present();
}

}  // namespace vx
