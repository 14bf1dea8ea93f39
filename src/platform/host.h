#pragma once
// What the PC gave the program: keyboard, mouse, clock, the screen and the text
// console. The window, the headless front end and the test host implement it.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vx {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

using PaletteColours = std::array<Rgb, 256>;

// The emulated screen as plain data: one level per pixel, drawn through the palette.
struct Frame {
  std::span<const std::uint8_t> levels;
  int width = 0;
  int height = 0;
  const PaletteColours* palette = nullptr;
};

// A pixel of the emulated screen, lines and samples counted from 1.
struct ScreenPixel {
  int line = 1;
  int sample = 1;
  friend bool operator==(const ScreenPixel&, const ScreenPixel&) = default;
};

struct MouseReading {
  int motion_samples = 0;  // since the last reading, in screen pixels
  int motion_lines = 0;
  bool left = false;
  bool right = false;
  // The screen pixel under the pointer after the motion, when the front end
  // knows where the pointer is (a window does; relative devices do not).
  std::optional<ScreenPixel> pointer;
};

// What the pointer did over the screen while the command prompt waited.
struct PointerGesture {
  enum class Kind { kWheel, kDrag };
  Kind kind = Kind::kWheel;
  int wheel_steps = 0;  // away from the user (zoom in) positive
  ScreenPixel from;     // the wheel's pixel, or where the drag began
  ScreenPixel to;       // where the drag ended (the wheel's pixel again)
  friend bool operator==(const PointerGesture&, const PointerGesture&) = default;
};

// DOS key codes: ASCII, or 0 followed by the scan code of an extended key.
namespace keys {
inline constexpr int kExtended = 0;
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;
inline constexpr int kEscape = 27;
inline constexpr int kShiftTab = 15;
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPageUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPageDown = 81;
inline constexpr int kInsert = 82;
inline constexpr int kDelete = 83;
inline constexpr int kCtrlLeft = 115;
inline constexpr int kCtrlRight = 116;
// Not a key: a pointer gesture waits (take_gesture). No keyboard sends it.
inline constexpr int kGesture = 240;
}  // namespace keys

class Host {
 public:
  virtual ~Host() = default;

  // Keyboard. read_key blocks; end of input or a closed window throws
  // QuitRequest, Ctrl-C throws FatalStop{"User Aborted"}.
  [[nodiscard]] virtual bool key_waiting() = 0;
  [[nodiscard]] virtual int read_key() = 0;
  // For loops that run until a key (palette cycling): whether that key is
  // there. Interactive front ends answer as key_waiting(); a script answers
  // yes when its next byte (or its end) is there, since that byte is the key.
  [[nodiscard]] virtual bool key_ends_wait() { return key_waiting(); }
  // Whether "press any key" pages wait for their key. A script's bytes are
  // its commands, so a headless run turns its pages without reading any.
  [[nodiscard]] virtual bool pages_wait() { return true; }
  // A dialogue driven by single keys (the cursor, palette editing) ended:
  // a script drops what is left of the line that held its last key.
  virtual void key_dialogue_ended() {}
  // A line typed after a prompt was taken (headless echoes it in the transcript).
  virtual void line_entered(std::string_view) {}
  // Standard output is written past the host next (the last words of a run):
  // a front end that holds a message line open ends it.
  virtual void end_output_line() {}

  // Mouse.
  [[nodiscard]] virtual bool mouse_present() = 0;
  [[nodiscard]] virtual MouseReading read_mouse() = 0;
  // Pointer gestures are reported only while wanted (the command prompt
  // waits): one waiting reads as the keys kExtended, kGesture once no typed
  // key is left. Not wanted, the front end drops any it held.
  virtual void want_gestures(bool) {}
  [[nodiscard]] virtual std::optional<PointerGesture> take_gesture() { return std::nullopt; }

  // The image the program has open (empty when none), for a window's title.
  virtual void name_open_file(std::string_view) {}

  // Time: a monotonic clock, and a wait that sleeps (keeping a window alive).
  [[nodiscard]] virtual std::int64_t clock_us() = 0;
  virtual void wait_ms(int delay_ms) = 0;

  // Show the screen. Cheap to call often: front ends drop frames beyond ~60/s
  // unless forced.
  virtual void present(const Frame& frame, bool force = false) = 0;
  // Graphics mode entered or left (text mode shows the console instead).
  virtual void set_graphics(bool active) = 0;
  // A message drawn on the graphics screen (headless writes it as one line).
  virtual void message_shown(std::string_view text) = 0;
  // The console bell (character 7).
  virtual void bell() = 0;

  // Text console (graphics inactive). read_console_line blocks like read_key.
  virtual void console_write(std::string_view text) = 0;
  [[nodiscard]] virtual std::string read_console_line() = 0;

  // The last screen presented (empty when none), for a screenshot at the end.
  [[nodiscard]] virtual Frame last_frame() const { return {}; }
};

}  // namespace vx
