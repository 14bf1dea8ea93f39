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

// Reads the window keywords in their order; DSL and DSS may come from the cursor.
WindowRequest read_window_keywords(Program& p) {
  const DisplayState& view = p.view;
  WindowRequest r;
  r.start_line = long_value(p, "SL", 1);
  r.start_sample = long_value(p, "SS", 1);
  if (r.start_sample > view.image_samples) r.start_sample = 1;
  r.lines = long_value(p, "NL", remaining(view.image_lines, r.start_line));
  r.samples = long_value(p, "NS", remaining(view.image_samples, r.start_sample));
  r.screen_line = long_value(p, "DSL", 1);
  r.screen_sample = long_value(p, "DSS", 1);
  if (keyword_present(p.command_line, "CUR")) {
    ScreenPoint corner =
        interactive_cursor(p.device, p.host, p.messages, p.cursor, p.state.mouse_present);
    r.screen_line = corner.line;
    r.screen_sample = corner.sample;
  }
  r.subsample = long_value(p, "SUB", 1);
  r.zoom = long_value(p, "ZOO", 1);
  r.center = keyword_present(p.command_line, "CEN");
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
  r.previous_start_line = view.start_line;
  r.previous_start_sample = view.start_sample;
  r.cursor_image_line = p.cursor.image_line;
  r.cursor_image_sample = p.cursor.image_sample;
  return r;
}

void record_window(Program& p, const DisplayWindow& w) {
  DisplayState& view = p.view;
  view.start_line = w.start_line;
  view.start_sample = w.start_sample;
  view.lines_shown = w.lines;
  view.samples_shown = w.samples;
  view.screen_line = w.screen_line;
  view.screen_sample = w.screen_sample;
  view.subsample = w.subsample;
  view.zoom = w.zoom;
  view.screen_lines_used = w.lines_used;
  view.screen_samples_used = w.samples_used;
  view.area = {w.screen_line, w.screen_sample, w.lines_used, w.samples_used, w.zoom, w.subsample};
  view.window_area = view.area;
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
    std::fprintf(p.batch.select_file.get(), "%s\n", p.units.current_file.c_str());
    std::fflush(p.batch.select_file.get());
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
    p_.view.start_line = left.start_line;
    p_.view.start_sample = left.start_sample;
    p_.view.subsample = left.subsample;
    p_.view.zoom = left.zoom;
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
  p.view.lines_shown = request.lines;
  p.view.samples_shown = request.samples;
  p.view.screen_line = request.screen_line;
  p.view.screen_sample = request.screen_sample;
  p.view.subsample = std::max(request.subsample, 1);
  p.view.zoom = std::max(request.zoom, 1);
  bool flip = keyword_present(p.command_line, "FLI");
  bool no_prompt = keyword_present(p.command_line, "NOP");
  if (keyword_present(p.command_line, "SOU")) {
    buffer_display.reset();
    display_source(p);
    return;
  }
  Keyword<std::int16_t> autoset = get_integer(p.command_line, "AUT", 5);
  if (autoset.present()) {
    if (source.is_buffer() || source.sample_bits() != 8) {
      p.messages.print_on(MessageLine::kTop, "AUTOset only works on 8-bit images.");
    } else if (!autoset_dn_limits(p, autoset.value)) {
      return;
    }
  }

  DisplayWindow window = fit_display_window(
      request, {p.view.image_lines, p.view.image_samples, p.device.lines(), p.device.samples()});
  record_window(p, window);
  LevelMapping mapping = source.is_buffer()
                             ? levels_unchanged()
                             : make_level_mapping(source.sample_bits(), p.view.dn_low,
                                                  p.view.dn_high, p.device.colours());
  if (!draw_display_window(p, source, window, mapping, flip)) return;
  buffer_display.reset();
  p.present(true);
  if (no_prompt) p.messages.wait_for_page_key();
  ask_selection(p);
}

}  // namespace vx
