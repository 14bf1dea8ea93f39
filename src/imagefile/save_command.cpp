#include "imagefile/save_command.h"

#include <algorithm>
#include <array>
#include <vector>

#include "command/keywords.h"
#include "command/program.h"
#include "display/refresh_buffer.h"
#include "imagefile/gif_bridge.h"
#include "imagefile/png_writer.h"
#include "imagefile/replaced_file.h"
#include "imagefile/sample_conversion.h"
#include "platform/ascii_case.h"
#include "support/image_window.h"

namespace vx {
namespace {

// The part of the screen saved, and the bits of each saved sample (BP).
struct SaveArea : ImageWindow {
  std::int32_t sample_bits = 8;
};

// The word after the command, as typed (names keep their case), and where the
// keywords after it begin.
struct NameWord {
  std::string typed;
  std::string upper;
  std::size_t end = 0;
};

bool is_blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Bits that hold every level of the display: a GIF saved on 16 colours has a
// map of 16 entries, which opens again as it stands.
std::int16_t level_bits(int colours) { return colours == 256 ? 8 : colours == 16 ? 4 : 1; }

NameWord name_after_command(const Program& p) {
  std::string_view line = p.command_line;
  std::size_t at = 0;
  while (at < line.size() && is_blank(line[at])) ++at;
  while (at < line.size() && !is_blank(line[at])) ++at;
  while (at < line.size() && (is_blank(line[at]) || line[at] == '=')) ++at;
  std::size_t first = at;
  std::size_t end = at;
  if (at < line.size() && line[at] == '"') {
    first = at + 1;
    end = std::min(line.find('"', first), line.size());
    at = std::min(end + 1, line.size());
  } else {
    while (end < line.size() && !is_blank(line[end]) && line[end] != '=') ++end;
    at = end;
  }
  std::string typed = p.typed_line.size() >= end ? p.typed_line.substr(first, end - first)
                                                 : std::string(line.substr(first, end - first));
  return {typed, std::string(line.substr(first, end - first)), at};
}

// REFRESH stands where the name belongs (SAVE REF) or among the keywords.
bool asks_for_refresh(const NameWord& name, std::string_view keywords) {
  bool named = name.upper.size() >= 3 && std::string_view("REFRESH").starts_with(name.upper);
  return named || keyword_present(keywords, "REF");
}

// Messages drawn over the bottom lines do not belong in the saved image.
void redraw_bottom_from_refresh(Program& p) {
  restore_from_refresh(p.device, p.refresh,
                       p.device.lines() - 2 * p.device.text_sizes().normal - 5);
}

bool is_area_keyword(std::string_view word) {
  static constexpr std::array<std::string_view, 5> kWords{"SL", "SS", "NL", "NS", "BP"};
  return std::find(kWords.begin(), kWords.end(), word) != kWords.end();
}

SaveArea save_area(const Program& p, std::string_view keywords) {
  ImageWindow area;
  area.first_line = get_integer(keywords, "SL", 1).value;
  area.first_sample = get_integer(keywords, "SS", 1).value;
  const UnitDescriptor& image = p.units.unit[0];
  // A zoomed picture may reach past the image's own size: the default covers it.
  const ImageWindow& shown = p.view.area;
  const bool zoomed = shown.zoom > 1 && shown.lines > 0 && shown.samples > 0;
  const std::int32_t extent_lines =
      zoomed ? std::max(image.lines, shown.first_line + shown.lines - 1) : image.lines;
  const std::int32_t extent_samples =
      zoomed ? std::max(image.samples, shown.first_sample + shown.samples - 1) : image.samples;
  auto lines =
      static_cast<std::int16_t>(std::min(p.device.lines(), extent_lines) - area.first_line + 1);
  auto samples = static_cast<std::int16_t>(std::min(p.device.samples(), extent_samples) -
                                           area.first_sample + 1);
  area.lines = get_integer(keywords, "NL", lines).value;
  area.samples = get_integer(keywords, "NS", samples).value;
  // Only the screen has levels: the rows and columns of the area beyond it are left out.
  return {area.clipped_to(p.device.lines(), p.device.samples()),
          get_integer(keywords, "BP", level_bits(p.device.colours())).value};
}

// Writes the screen levels of the area as lines of unit 1. A line that cannot
// be written does not stop the others; the last such message is returned.
// Messages name the target, not the temporary file written.
std::string write_screen_lines(Program& p, const SaveArea& area, bool gif,
                               const ReplacedFile& target) {
  const auto bytes = static_cast<std::size_t>(2 * std::int64_t{area.samples});
  Block levels = take_block_or_stop(p.allocator, bytes, "IMAGEIO", __LINE__,
                                    "Not enough memory for linebuf save.\n");
  const std::size_t packed_bytes =
      std::max(bytes, static_cast<std::size_t>(sample_bytes(area.sample_bits, area.samples)));
  Block packed = take_block_or_stop(p.allocator, packed_bytes, "IMAGEIO", __LINE__,
                                    "Not enough memory for outbuf save.\n");
  std::span<std::uint8_t> run(levels.data(), static_cast<std::size_t>(area.samples));
  std::span<std::uint8_t> out(packed.data(), packed.size());
  // A GIF takes one level a pixel whatever BP says.
  const bool convert = !gif && area.sample_bits != 8;
  std::string failed;
  for (std::int32_t k = 1; k <= area.lines; ++k) {
    // What the screen shows, text drawn over the picture included.
    p.device.read_run(run, area.first_line + k - 1, area.first_sample);
    std::string message =
        convert ? convert_samples(run, 8, area.sample_bits, area.samples, out) : std::string();
    if (message.empty())
      message = write_samples(p.units, 1, k, 1, area.samples, convert ? out : run);
    if (!message.empty()) {
      failed = target.as_target(message);
      p.messages.print_on(MessageLine::kTop, failed);
    }
    if (k % 25 == 0) p.messages.print_notice("Saved image line " + std::to_string(k));
  }
  return failed;
}

// A labelled image or a GIF of the area, through unit 1.
std::string write_image(Program& p, const SaveArea& area, bool gif, const ReplacedFile& target) {
  std::string message = open_image_for_writing(
      p.units, p.allocator, 1, target.temporary_path(),
      {area.lines, area.samples, gif ? level_bits(p.device.colours()) : area.sample_bits},
      p.device.palette_in_force(), p.device.colours());
  if (!message.empty()) return message;
  message = write_screen_lines(p, area, gif, target);
  std::string closed = close_image(p.units, 1);
  return message.empty() ? closed : message;
}

bool names_png(std::string_view name) {
  return name.size() >= 4 && same_ignoring_case(name.substr(name.size() - 4), ".PNG");
}

// The area's levels as the indices of a PNG with the palette in force, so
// that reading it back gives the very levels of the screen.
std::string write_png_area(Program& p, const SaveArea& area, const std::string& path) {
  if (area.lines < 1 || area.samples < 1) return "Line off image";
  const auto samples = static_cast<std::size_t>(area.samples);
  const std::size_t bytes = samples * static_cast<std::size_t>(area.lines);
  Block levels = take_block_or_stop(p.allocator, bytes, "IMAGEIO", __LINE__,
                                    "Not enough memory for linebuf save.\n");
  for (std::int32_t k = 0; k < area.lines; ++k) {
    p.device.read_run(std::span(levels.data() + static_cast<std::size_t>(k) * samples, samples),
                      area.first_line + k, area.first_sample);
  }
  Frame picture{std::span<const std::uint8_t>(levels.data(), bytes), area.samples, area.lines,
                &p.device.palette_in_force()};
  return write_indexed_png(path, picture, p.device.colours());
}

}  // namespace

void save_command(Program& p) {
  NameWord name = name_after_command(p);
  std::string_view keywords = std::string_view(p.command_line).substr(name.end);
  if (asks_for_refresh(name, keywords) && p.refresh.active()) {
    p.refresh.capture_screen(p.device);
    return;
  }
  if (!p.units.image_open) {
    p.messages.print_on(MessageLine::kTop, "Use the 'FILE fname' command to select image");
    return;
  }
  if (name.upper.empty() || is_area_keyword(name.upper)) {
    p.messages.print_on(MessageLine::kTop, "Must give name of image file, (eg. SAVE image.img)");
    return;
  }
  if (p.refresh.active()) redraw_bottom_from_refresh(p);
  SaveArea area = save_area(p, keywords);
  // The file is written beside its target and only replaces it when complete.
  ReplacedFile target(name.typed);
  std::string message = !target.made() ? output_not_made_message(name.typed, target.failure())
                        : names_png(name.typed)
                            ? write_png_area(p, area, target.temporary_path())
                            : write_image(p, area, names_gif(name.typed), target);
  if (message.empty()) message = target.commit();
  if (message.empty()) {
    p.messages.print_notice("Image saved to file " + name.typed);
  } else {
    p.messages.print_on(MessageLine::kTop, target.as_target(message));
  }
}

}  // namespace vx
