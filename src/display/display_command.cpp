#include "display/display_command.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "command/keywords.h"
#include "command/named_buffer.h"
#include "command/program.h"
#include "display/cursor.h"
#include "display/display_autoset.h"
#include "display/display_drawing.h"
#include "display/display_reading.h"
#include "display/display_source.h"
#include "imagefile/image_units.h"
#include "platform/key_press.h"

namespace vx {

namespace {

std::int32_t long_value(const Program& p, std::string_view key, std::int32_t fallback) {
  return get_long(p.command_line, key, fallback).value;
}

// Lines or samples from first to the end of total; any first may be typed.
std::int32_t remaining(std::int32_t total, std::int32_t first) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(std::int64_t{total} - first + 1, INT32_MIN, INT32_MAX));
}

// Factors that show the whole window on the screen, centred there: the least
// subsample that fits, or the greatest zoom that keeps the picture between
// the fixed message lines, so that the text over and under a small picture
// (FILE's geometry) stays readable as it does around a subsampled one. A
// picture that fits between those lines is moved off them.
void fit_to_screen(const Device& device, const ImageWindow& between_lines, WindowRequest& r) {
  const std::int64_t lines = std::max(r.window.lines, 1);
  const std::int64_t samples = std::max(r.window.samples, 1);
  const std::int64_t screen_lines = std::max(device.lines(), 1);
  const std::int64_t screen_samples = std::max(device.samples(), 1);
  const std::int64_t sub = least_whole_subsample(lines, samples, screen_lines, screen_samples);
  const std::int64_t zoom =
      std::max<std::int64_t>(std::min(between_lines.lines / lines, screen_samples / samples), 1);
  r.window.subsample = static_cast<std::int32_t>(std::min<std::int64_t>(sub, INT32_MAX));
  r.window.zoom = static_cast<std::int32_t>(zoom);
  const std::int64_t shown_lines = (lines + sub - 1) / sub * r.window.zoom;
  const std::int64_t shown_samples = (samples + sub - 1) / sub * r.window.zoom;
  std::int64_t first_line = (screen_lines - shown_lines) / 2 + 1;
  if (shown_lines <= between_lines.lines)
    first_line = std::clamp<std::int64_t>(first_line, between_lines.first_line,
                                          between_lines.last_line() - shown_lines + 1);
  r.screen_line = static_cast<std::int32_t>(first_line);
  r.screen_sample = static_cast<std::int32_t>((screen_samples - shown_samples) / 2 + 1);
}

// Reads the window keywords in their order; DSL and DSS may come from the cursor.
WindowRequest read_window_keywords(Program& p) {
  const DisplayState& view = p.view;
  WindowRequest r;
  ImageWindow& window = r.window;
  window.first_line = long_value(p, "SL", 1);
  window.first_sample = long_value(p, "SS", 1);
  if (window.first_sample > view.image_samples) window.first_sample = 1;
  window.lines = long_value(p, "NL", remaining(view.image_lines, window.first_line));
  window.samples = long_value(p, "NS", remaining(view.image_samples, window.first_sample));
  r.screen_line = long_value(p, "DSL", 1);
  r.screen_sample = long_value(p, "DSS", 1);
  if (keyword_present(p.command_line, "CUR")) {
    ScreenPoint corner =
        interactive_cursor(p.device, p.host, p.messages, p.cursor, p.state.mouse_present);
    r.screen_line = corner.line;
    r.screen_sample = corner.sample;
  }
  window.subsample = long_value(p, "SUB", 1);
  window.zoom = long_value(p, "ZOO", 1);
  r.center = keyword_present(p.command_line, "CEN");
  if (keyword_present(p.command_line, "FIT"))
    fit_to_screen(p.device, p.messages.between_fixed_lines(), r);
  struct Move {
    const char* key = "";
    std::int32_t* value = nullptr;
    int fallback = 0;
  };
  const Move moves[] = {{"LEF", &r.left, p.device.samples()},
                        {"RIG", &r.right, p.device.samples()},
                        {"UP", &r.up, p.device.lines()},
                        {"DOW", &r.down, p.device.lines()}};
  for (const Move& move : moves) {
    Keyword<std::int32_t> k = get_long(p.command_line, move.key, move.fallback);
    if (!k.present()) continue;
    r.move = true;
    *move.value = k.value;
  }
  r.previous_start_line = view.shown.first_line;
  r.previous_start_sample = view.shown.first_sample;
  r.cursor_image_line = p.cursor.image_line;
  r.cursor_image_sample = p.cursor.image_sample;
  return r;
}

// NL, NS, DSL, DSS, SUB and ZOOM stand for the last display as soon as they
// are read, even when the display goes no further.
void keep_request(DisplayState& view, const WindowRequest& r) {
  const std::int32_t zoom = std::max(r.window.zoom, 1);
  const std::int32_t sub = std::max(r.window.subsample, 1);
  view.shown = {
      view.shown.first_line, view.shown.first_sample, r.window.lines, r.window.samples, sub, zoom};
  view.screen = {r.screen_line, r.screen_sample, view.screen.lines, view.screen.samples, sub, zoom};
}

void record_window(Program& p, const DisplayWindow& w) {
  DisplayState& view = p.view;
  view.shown = w.image;
  view.screen = w.screen;
  view.area = w.screen;
  view.window_area = w.screen;
  if (w.cursor_screen_line) p.cursor.screen_line = *w.cursor_screen_line;
  if (w.cursor_screen_sample) p.cursor.screen_sample = *w.cursor_screen_sample;
}

void ask_selection(Program& p) {
  if (!p.batch.select_file) return;
  p.messages.print_on(MessageLine::kSecondToLast,
                      "Select this image (Y=Yes N=No (default) Q=Quit) ?");
  p.present(true);
  const KeyPress key = read_key_press(p.host);
  p.host.key_dialogue_ended();
  if (key.is('Y') || key.is('y')) {
    std::FILE* file = p.batch.select_file.get();
    // A full disk: the choice is not kept, and the user must not think it was.
    if (std::fprintf(file, "%s\n", p.units.current_file.c_str()) < 0 || std::fflush(file) != 0)
      p.messages.print_on(MessageLine::kTop,
                          "Error writing to file : " + p.batch.select_working_file.name());
  } else if (key.is('Q') || key.is('q') || key.is(keys::kEscape)) {
    p.batch.abort_request = true;
  }
}

// A buffer is shown at its own size with its levels as they are; what it
// changes of the display state goes back when the display ends, except the
// start line and sample, the factors and the displayed area it leaves.
class BufferDisplay {
 public:
  explicit BufferDisplay(Program& p) : p_(p), view_(p.view), cursor_(p.cursor) {
    p.view.dn_low = 0;
    p.view.dn_high = p.device.colours() - 1;
  }
  BufferDisplay(const BufferDisplay&) = delete;
  BufferDisplay& operator=(const BufferDisplay&) = delete;
  ~BufferDisplay() {
    const DisplayState left = p_.view;
    p_.view = view_;
    const ImageWindow& shown = left.shown;
    const ImageWindow& screen = view_.screen;
    p_.view.shown = {shown.first_line,    shown.first_sample, view_.shown.lines,
                     view_.shown.samples, shown.subsample,    shown.zoom};
    p_.view.screen = {screen.first_line, screen.first_sample, screen.lines,
                      screen.samples,    shown.subsample,     shown.zoom};
    p_.view.area = left.area;
    p_.view.window_area = left.window_area;
    p_.cursor.image_line = cursor_.image_line;
    p_.cursor.image_sample = cursor_.image_sample;
  }

 private:
  Program& p_;
  DisplayState view_;
  Cursor cursor_;
};

}  // namespace

void display_command(Program& p) {
  if (!p.units.image_open) {
    p.messages.print_on(MessageLine::kTop, "Use the 'FILE fname' command to select image");
    return;
  }
  const UnitDescriptor& image = p.units.unit[0];
  if (image.lines == 0) {
    p.messages.print_on(MessageLine::kTop, "No lines in image");
    return;
  }
  std::optional<BufferIndex> buffer = named_buffer(p.command_line);
  if (buffer && p.buffers.is_empty(*buffer)) {
    p.messages.print_on(MessageLine::kTop, std::string("Buffer ") + buffer->letter() + " is empty");
    return;
  }
  std::optional<BufferDisplay> buffer_display;
  if (buffer) buffer_display.emplace(p);
  ImageSource source = display_source_of(p, buffer);
  p.view.image_lines = source.lines();
  p.view.image_samples = source.samples();
  p.view.sample_bits = source.sample_bits();

  WindowRequest request = read_window_keywords(p);
  keep_request(p.view, request);
  bool flip = keyword_present(p.command_line, "FLI");
  bool no_prompt = keyword_present(p.command_line, "NOP");
  if (keyword_present(p.command_line, "SOU")) {
    buffer_display.reset();
    display_source(p);
    return;
  }
  Keyword<std::int16_t> autoset = get_integer(p.command_line, "AUT", 5);
  if (autoset.present()) {
    if (source.real_samples()) {
      if (!autoset_real_limits(p, autoset.value)) return;
    } else if (!source.is_buffer() && source.sample_bits() > 8) {
      if (!autoset_wide_dn_limits(p, autoset.value)) return;
    } else if (source.is_buffer() || source.sample_bits() != 8) {
      p.messages.print_on(MessageLine::kTop, "AUTOset only works on 8-bit images.");
    } else if (!autoset_dn_limits(p, autoset.value)) {
      return;
    }
  }

  DisplayWindow window = fit_display_window(
      request, {p.view.image_lines, p.view.image_samples, p.device.lines(), p.device.samples()});
  record_window(p, window);
  LevelMapping mapping =
      source.is_buffer() ? levels_unchanged()
      : source.real_samples()
          ? make_real_level_mapping(p.view.real_low, p.view.real_high, p.device.colours())
          : make_level_mapping(source.sample_bits(), p.view.dn_low, p.view.dn_high,
                               p.device.colours());
  if (!draw_display_window(p, source, window, mapping, flip)) return;
  buffer_display.reset();
  p.present(true);
  if (no_prompt) p.messages.wait_for_page_key();
  ask_selection(p);
}

}  // namespace vx
