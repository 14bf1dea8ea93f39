#pragma once
// A key as one value. The host hands over DOS codes, an extended key as 0 and
// then its scan code; this is the one place that joins the two.

namespace vx {

class Host;

struct KeyPress {
  int code = 0;
  bool extended = false;  // code is the scan code of an arrow, Home, F1, ...
  friend bool operator==(const KeyPress&, const KeyPress&) = default;
  // The ordinary key with this character (never an extended key).
  [[nodiscard]] bool is(int character) const { return !extended && code == character; }
};

// Ctrl-Q: pressed during a long command, it lets the command go on.
inline constexpr KeyPress kCtrlQ{17, false};

// Blocks for one key.
[[nodiscard]] KeyPress read_key_press(Host& host);

// Whether a key pressed meanwhile stops the running command. The key is
// taken; any key but Ctrl-Q stops.
[[nodiscard]] bool key_stops_command(Host& host);

}  // namespace vx
