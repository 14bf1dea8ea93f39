#pragma once
// The interactive cursor: a 9 x 9 cross moved by keys or mouse. It is only on
// the screen during one step of interaction, so no picture ever keeps it.

#include <array>
#include <cstdint>
#include <optional>

#include "platform/host.h"
#include "platform/key_press.h"

namespace vx {

class Device;
class MessageOutput;

struct Cursor {
  static constexpr int kSize = 9;
  int screen_line = 1;
  int screen_sample = 1;
  std::int32_t image_line = -1;  // set by CURSOR; -1 until then
  std::int32_t image_sample = -1;
  int step = 16;
  bool drawn = false;
  std::array<std::uint8_t, kSize * kSize> saved{};
};

using ScreenPoint = ScreenPixel;

// Shown while a command waits for the user to place the cursor.
inline constexpr char kCursorInstructions[] =
    "Arrow keys move; +,- changes cursor increment; '.' to exit.";

// Centre of the screen, step 16, not drawn.
void reset_cursor(Cursor& cursor, const Device& device);
void draw_cursor(Device& device, Cursor& cursor, int line, int sample, std::uint8_t level);
void remove_cursor(Device& device, Cursor& cursor);
// ".", Enter and Esc put the cursor down.
[[nodiscard]] bool ends_cursor(KeyPress key);
// Applies one key to the position and step; true when the key ends the cursor.
bool apply_cursor_key(Cursor& cursor, const Device& device, KeyPress key, ScreenPoint& point);
// One cycle: draw, show the position, wait for motion or a key, remove.
// Returns the key, none after mouse motion.
std::optional<KeyPress> cursor_step(Device& device, Host& host, MessageOutput& messages,
                                    Cursor& cursor, bool mouse_present, ScreenPoint& point);
// Runs cursor steps from the cursor's screen position until ".", Enter or Esc.
[[nodiscard]] ScreenPoint interactive_cursor(Device& device, Host& host, MessageOutput& messages,
                                             Cursor& cursor, bool mouse_present);

}  // namespace vx
