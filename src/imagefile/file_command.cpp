#include "imagefile/file_command.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "command/command_loop.h"
#include "command/file_menu_screen.h"
#include "command/keywords.h"
#include "command/label_dialogue_screen.h"
#include "display/display_autoset.h"
#include "palette/palette_command.h"
#include "support/stops.h"

namespace vx {

namespace {

// The file name in the case it was typed; empty when none is given.
std::string typed_file_name(const Program& p) {
  Keyword<std::string> name = get_typed_text(p.command_line, p.typed_line, "FIL", " ");
  return name.has_value() ? name.value : std::string();
}

// A cube's plane count follows on the same line.
void show_geometry(Program& p, const UnitDescriptor& image, const std::string& planes) {
  char text[96];
  std::snprintf(text, sizeof text, "Lines : %5d   Samples : %5d  Sample_Bits : %2d", image.lines,
                image.samples, image.sample_bits);
  p.messages.print_on(MessageLine::kSecondToLast,
                      planes.empty() ? std::string(text) : text + ("   " + planes));
}

void fail_in_batch(Program& p) {
  if (!p.batch.active()) return;
  p.messages.print_on(MessageLine::kTop, "Bad file name in batch file, aborting batch.");
  p.batch.abort_request = true;
}

}  // namespace

// FILE name [NOM]
void file_command(Program& p) {
  ImageDescriptor& label = p.units.descriptor;
  label.histogram_offset = 0;
  label.palette_offset = 0;
  label.most_significant_first = false;
  std::string name = typed_file_name(p);
  // Without a name, or with a mask, the file is to be chosen from a menu.
  if (name.empty() || name.find_first_of("*?") != std::string::npos) {
    std::optional<std::string> chosen = choose_image_file(p, name);
    if (!chosen) return;
    name = *chosen;
  }
  if (p.units.image_open) {
    if (report_if_not_empty(p, close_image(p.units, 0))) return;
    p.units.image_open = false;
  }
  p.units.memory_switch = !keyword_present(p.command_line, "NOM");
  ScreenLabelDialogue dialogue(p);
  OpenResult opened =
      open_image_for_reading(p.units, p.allocator, p.store, 0, name, label_reading_with(dialogue));
  if (opened.no_cdrom) {
    p.host.console_write(kNoCdromMessage);
    // The run ends here, but as a failure: a job must not take it for success.
    constexpr std::string_view kLine = kNoCdromMessage;
    p.messages.note_error(kLine.substr(0, kLine.size() - 1));
    throw QuitRequest{};
  }
  if (report_if_not_empty(p, opened.message)) {
    fail_in_batch(p);
    return;
  }
  if (opened.compressed) return;
  load_image_palette(p, opened);
  const UnitDescriptor& image = p.units.unit[0];
  if (!readable_sample_bits(image.sample_bits, image.real_samples)) {
    p.messages.print_on(MessageLine::kTop, "Non valid bits per sample");
    static_cast<void>(close_image(p.units, 0));
    return;
  }
  p.units.image_open = true;
  p.view.dn_low = 0;
  p.view.dn_high = (1 << std::min(image.sample_bits, 14)) - 1;
  // Reals span the image's own values; a file too short for them keeps the
  // unit range, and DISPLAY tells of the missing lines.
  if (image.real_samples &&
      !real_value_range(p.units, 0, p.view.real_low, p.view.real_high).empty()) {
    p.view.real_low = 0.0;
    p.view.real_high = 1.0;
  }
  const std::string planes = planes_notice(p.units.descriptor);
  if (!p.batch.active())
    show_geometry(p, image, planes);
  else if (!planes.empty())
    p.messages.print(planes);
  // Wider samples are shown between limits the user may want to change.
  if (!p.batch.active() && image.sample_bits > 8)
    p.messages.print_notice(image.real_samples ? real_limits_text(p.view.real_low, p.view.real_high)
                                               : dn_limits_text(p.view.dn_low, p.view.dn_high));
  p.units.current_file = name;
}

}  // namespace vx
