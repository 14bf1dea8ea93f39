#include "command/set_command.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "command/keywords.h"
#include "display/cursor.h"
#include "display/display_autoset.h"
#include "display/level_mapping.h"
#include "imagefile/image_units.h"

namespace vx {

namespace {

// The integer limits in the format given, or an image's real limits.
void show_limits(Program& p, bool real, const char* format) {
  char text[80];
  std::snprintf(text, sizeof text, format, static_cast<long long>(p.view.dn_low),
                static_cast<long long>(p.view.dn_high));
  p.messages.print_on(MessageLine::kSecondToLast,
                      real ? real_limits_text(p.view.real_low, p.view.real_high) : text);
}

bool real_image(const Program& p) { return p.units.image_open && p.units.unit[0].real_samples; }

// The value of the first key found, else of the second, as a real number.
Keyword<float> either_real(const Program& p, const char* key, const char* other, double current) {
  Keyword<float> k = get_real(p.command_line, key, static_cast<float>(current));
  if (!k.present()) k = get_real(p.command_line, other, static_cast<float>(current));
  return k;
}

// An image of real samples takes its limits as real numbers: SET LO 0.25 HI 1.5.
// True when one was given.
bool set_real_limits(Program& p) {
  Keyword<float> low = either_real(p, "LO", "DNL", p.view.real_low);
  Keyword<float> high = either_real(p, "HI", "DNH", p.view.real_high);
  if (low.has_value()) p.view.real_low = low.value;
  if (high.has_value()) p.view.real_high = high.value;
  return low.has_value() || high.has_value();
}

void set_name(const Program& p, std::string_view key, std::string& field, const char* built_in) {
  Keyword<std::string> k = get_typed_text(p.command_line, p.typed_line, key, "");
  if (k.has_value()) {
    field = k.value;
  } else if (k.present()) {
    field = built_in;
  }
}

void set_flag(const Program& p, std::string_view key, bool& flag) {
  Keyword<std::string> k = get_text(p.command_line, key, "");
  if (k.has_value()) flag = k.value == "ON";
}

void set_refresh(Program& p) {
  Keyword<std::string> k = get_text(p.command_line, "REF", "");
  if (!k.has_value()) return;
  if (k.value == "ON") {
    allocate_refresh_on_demand(p);
    p.messages.print_on(MessageLine::kSecondToLast, std::to_string(p.state.refresh_line_count) +
                                                        " lines allocated in refresh buffer");
  } else {
    p.refresh.close_file();
    p.refresh.release();
    p.state.refresh_line_count = 0;
  }
}

// Samples per line of the current image, for images whose geometry was typed in.
void set_samples_per_line(Program& p) {
  UnitDescriptor& image = p.units.unit[0];
  Keyword<std::int32_t> k = get_long(p.command_line, "NS", image.samples);
  // GIF and compressed lines come from their decoders, and no line is longer
  // than the file.
  if (!k.has_value() || k.value < 1 || image.gif || image.coded) return;
  const std::int64_t line_length =
      sample_bytes(image.sample_bits > 0 ? image.sample_bits : 8, k.value);
  const std::int64_t file_bytes = p.units.records.data_bytes(0);
  if (file_bytes >= 0 && line_length > file_bytes) return;
  image.samples = k.value;
  image.line_length = line_length;
  // The memory copy holds the old layout; lines come from the file from now on.
  drop_memory_copy(p.units);
}

void set_byte_swap(Program& p) {
  if (keyword_present(p.command_line, "SWA")) p.units.unit[0].most_significant_first = true;
  if (keyword_present(p.command_line, "UNSWA")) p.units.unit[0].most_significant_first = false;
}

void set_display_type(Program& p) {
  Keyword<std::string> k = get_text(p.command_line, "DIS", "");
  if (!k.has_value()) return;
  const PaletteColours kept = p.device.palette_in_force();
  const int kept_colours = p.device.colours();
  p.device.return_to_text_mode();
  if (int code = display_type_code(k.value); code >= 0) p.device.set_type(code);
  p.device.set_graphics_mode();
  if (p.device.colours() == kept_colours) p.device.load_palette(kept);
  // Messages and cursor stay on the new screen.
  p.messages.set_position(p.device.text_sizes().normal + 5, 1);
  p.messages.forget_widths();
  p.cursor.screen_line = std::clamp(p.cursor.screen_line, 1, p.device.lines());
  p.cursor.screen_sample = std::clamp(p.cursor.screen_sample, 1, p.device.samples());
  if (p.state.refresh_line_count > 0) allocate_refresh_on_demand(p);
}

}  // namespace

Keyword<std::int64_t> get_dn_limit(std::string_view line, const char* key, const char* other,
                                   std::int64_t current) {
  Keyword<std::int64_t> k = get_wide_integer(line, key, current);
  if (!k.present()) k = get_wide_integer(line, other, current);
  k.value = held_dn_limit(k.value);
  return k;
}

void allocate_refresh_on_demand(Program& p) {
  p.refresh.close_file();
  p.refresh.release();
  p.state.refresh_line_count =
      p.refresh.activate(p.device.samples(), p.device.lines(), true, p.state.refresh_file);
}

// SET [LO|DNL n] [HI|DNH n] [REFRESH ON|OFF] [PROMPT ON|OFF] [DELAY ON|OFF] [NS n]
//     [SWAP] [UNSWAP] [BROWSE f] [SELECT f] [PALETTE dir] [BUFFERS dir] [DISPLAY type]
void set_command(Program& p) {
  const bool real = real_image(p);
  if (!get_text(p.command_line, "SET", "").has_value()) {
    show_limits(p, real, "DN low : %5lld   DN high : %5lld             ");
    return;
  }
  Keyword<std::int64_t> low = get_dn_limit(p.command_line, "LO", "DNL", p.view.dn_low);
  Keyword<std::int64_t> high = get_dn_limit(p.command_line, "HI", "DNH", p.view.dn_high);
  const bool limits_given = real ? set_real_limits(p) : low.has_value() || high.has_value();
  if (!real) {
    p.view.dn_low = low.value;
    p.view.dn_high = high.value;
  }
  set_refresh(p);
  set_flag(p, "PRO", p.batch.prompt);
  set_flag(p, "DEL", p.batch.delay);
  set_samples_per_line(p);
  set_byte_swap(p);
  set_name(p, "BRO", p.state.browse_file, "C:\\BROWSE.CMD");
  set_name(p, "SEL", p.state.select_file_name, "C:\\BROWSE.SEL");
  set_name(p, "PAL", p.state.palette_directory, ".\\PALETTES\\");
  set_name(p, "BUF", p.state.buffer_directory, "C:\\");
  set_display_type(p);
  if (p.view.dn_low + 2 > p.view.dn_high)
    p.view.dn_high = std::min(p.view.dn_low + 2, kDnLimitGreatest);
  if (limits_given) show_limits(p, real, "DN low : %5lld   DN high : %5lld                 ");
}

}  // namespace vx
