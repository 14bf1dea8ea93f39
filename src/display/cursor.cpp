/*
 * Lets the user place a cross on the screen with the keyboard or mouse and returns the chosen
 * screen position. interactive_cursor repeats cursor_step, which prints the readout, draws the
 * cross, waits for one event and takes the cross away again. The moving position travels in a
 * ScreenPoint, while the Cursor holds the place where the cross was last drawn, the pixels under
 * it and the step size. Drawing and removing must alternate, and the drawn flag enforces that.
 */
#include "display/cursor.h"

#include <algorithm>
#include <cstdio>

#include "display/device.h"
#include "display/message_output.h"
#include "platform/host.h"

namespace vx {

namespace {

// With a size of 9 this is 5, so the arms reach 4 pixels to each side of the centre.
constexpr int kMiddle = Cursor::kSize / 2 + 1;
constexpr int kPollMs = 10;

bool is_mask_cell(int i, int j) { return i == kMiddle || j == kMiddle; }

bool on_screen(const Device& device, int line, int sample) {
  return line >= 1 && line <= device.lines() && sample >= 1 && sample <= device.samples();
}

// Visits every cross cell that lies on the screen with its screen position.
template <typename Visit>
void for_each_cell(const Device& device, int line, int sample, Visit visit) {
  // Draw and remove both come through here with the same position, so a cell number always names
  // the same pixel in the saved array. Cells off the screen are skipped both times.
  for (int i = 1; i <= Cursor::kSize; ++i)
    for (int j = 1; j <= Cursor::kSize; ++j) {
      int cell_line = line - kMiddle + i;
      int cell_sample = sample - kMiddle + j;
      if (is_mask_cell(i, j) && on_screen(device, cell_line, cell_sample))
        visit(static_cast<std::size_t>((i - 1) * Cursor::kSize + (j - 1)), cell_line, cell_sample);
    }
}

// The inner max keeps the upper bound from falling below 1 when the device has no lines or samples
// yet; std::clamp requires ordered bounds.
void clamp_to_screen(const Device& device, ScreenPoint& point) {
  point.line = std::clamp(point.line, 1, std::max(device.lines(), 1));
  point.sample = std::clamp(point.sample, 1, std::max(device.samples(), 1));
}

// Waits for mouse motion, a left press (as ".") or a key; none after motion.
std::optional<KeyPress> wait_for_mouse_or_key(Device& device, Host& host, ScreenPoint& point) {
  bool first = true;  // a press from before this step does not count
  host.present(device.frame());
  for (;;) {
    MouseReading reading = host.read_mouse();
    if (reading.motion_samples != 0 || reading.motion_lines != 0) {
      // A pointer whose place is known puts the cross under it.
      if (reading.pointer) {
        point = *reading.pointer;
      } else {
        point.sample += reading.motion_samples;
        point.line += reading.motion_lines;
      }
      clamp_to_screen(device, point);
      return std::nullopt;
    }
    if (reading.left && !first) return KeyPress{'.'};
    first = false;
    if (host.key_ends_wait()) return read_key_press(host);
    // Pauses between polls so that the wait does not keep the processor busy.
    host.wait_ms(kPollMs);
  }
}

}  // namespace

bool ends_cursor(KeyPress key) {
  return key.is('.') || key.is(keys::kEnter) || key.is(keys::kEscape);
}

void reset_cursor(Cursor& cursor, const Device& device) {
  cursor.screen_line = device.lines() / 2;
  cursor.screen_sample = device.samples() / 2;
  cursor.step = 16;
  cursor.drawn = false;
}

// A second draw without a removal would save the cross's own pixels as picture, hence the early
// return.
void draw_cursor(Device& device, Cursor& cursor, int line, int sample, std::uint8_t level) {
  if (cursor.drawn) return;
  for_each_cell(device, line, sample, [&](std::size_t cell, int l, int s) {
    cursor.saved[cell] = device.read_pixel(l, s);
    device.write_pixel(l, s, level);
  });
  cursor.screen_line = line;
  cursor.screen_sample = sample;
  cursor.drawn = true;
}

// Works from the position stored by draw_cursor, not from the caller's point, which may have moved
// on since.
void remove_cursor(Device& device, Cursor& cursor) {
  if (!cursor.drawn) return;
  for_each_cell(
      device, cursor.screen_line, cursor.screen_sample,
      [&](std::size_t cell, int l, int s) { device.write_pixel(l, s, cursor.saved[cell]); });
  cursor.drawn = false;
}

// A step of 16 and the key '9' move the point 16 lines up and 16 samples right. Ending keys return
// before anything changes; after other keys the point is clamped to the screen.
bool apply_cursor_key(Cursor& cursor, const Device& device, KeyPress key, ScreenPoint& point) {
  struct Move {
    int digit = 0;
    int scan_code = 0;
    int lines = 0;
    int samples = 0;
  };
  static constexpr Move kMoves[] = {{'8', keys::kUp, -1, 0},    {'2', keys::kDown, 1, 0},
                                    {'4', keys::kLeft, 0, -1},  {'6', keys::kRight, 0, 1},
                                    {'7', keys::kHome, -1, -1}, {'9', keys::kPageUp, -1, 1},
                                    {'1', keys::kEnd, 1, -1},   {'3', keys::kPageDown, 1, 1}};
  if (ends_cursor(key)) return true;
  for (const Move& move : kMoves)
    if (key.is(move.digit) || key == KeyPress{move.scan_code, true}) {
      point.line += move.lines * cursor.step;
      point.sample += move.samples * cursor.step;
    }
  // Doubling stops at a quarter of the screen height: on 480 lines the step goes 16, 32, 64, 120.
  // The outer max keeps it at 1 or more on very low screens.
  if (key.is('+') || key.is('='))
    cursor.step = std::max(std::min(cursor.step * 2, device.lines() / 4), 1);
  if (key.is('-') || key.is('_')) cursor.step = std::max(cursor.step / 2, 1);
  clamp_to_screen(device, point);
  return false;
}

std::optional<KeyPress> cursor_step(Device& device, Host& host, MessageOutput& messages,
                                    Cursor& cursor, bool mouse_present, ScreenPoint& point) {
  // The readout goes first: over the bottom line the cross then stands on
  // it, and once removed gives back this readout rather than the last one.
  char text[32];
  // The pixel is read before the cross is drawn, so the level shown is the picture's and not the
  // cross's.
  std::snprintf(text, sizeof text, "%4d %4d %3d", point.line, point.sample,
                device.read_pixel(point.line, point.sample));
  messages.print_on(MessageLine::kBottom, text);
  draw_cursor(device, cursor, point.line, point.sample, device.highest_level());
  // Also when the run ends while waiting: no picture keeps the cross.
  struct Removal {
    Device& device;
    Cursor& cursor;
    ~Removal() { remove_cursor(device, cursor); }
  } removal{device, cursor};
  std::optional<KeyPress> key;
  if (mouse_present) {
    key = wait_for_mouse_or_key(device, host, point);
  } else {
    host.present(device.frame());
    key = read_key_press(host);
  }
  // The result is not needed here, since the caller tests the returned key with ends_cursor. The
  // cross is still at its old place now and goes when removal is destroyed on return.
  if (key) apply_cursor_key(cursor, device, *key, point);
  return key;
}

ScreenPoint interactive_cursor(Device& device, Host& host, MessageOutput& messages, Cursor& cursor,
                               bool mouse_present) {
  // Starts where the cursor was last left, clamped because the screen may have become smaller in
  // the meantime.
  ScreenPoint point{cursor.screen_line, cursor.screen_sample};
  clamp_to_screen(device, point);
  for (;;) {
    std::optional<KeyPress> key = cursor_step(device, host, messages, cursor, mouse_present, point);
    if (key && ends_cursor(*key)) break;
  }
  host.key_dialogue_ended();
  cursor.screen_line = point.line;
  cursor.screen_sample = point.sample;
  return point;
}

}  // namespace vx
