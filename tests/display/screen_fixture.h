#pragma once
// A program on a chosen display type with its refresh buffer in memory, for
// tests that run screen commands without a start-up.

#include <string>

#include "command/command_loop.h"
#include "command/program.h"
#include "display/cursor.h"
#include "support/scripted_host.h"

namespace vx::testing {

inline constexpr int kVga = 3;        // 640 x 480, 16 levels
inline constexpr int kVga320 = 4;     // 320 x 200, 256 levels
inline constexpr int kVesa640 = 20;   // 640 x 480, 256 levels
inline constexpr int kVesa = 18;      // 1024 x 768, 256 levels
inline constexpr int kCga = 0;        // 640 x 200, 2 levels (detected as ega without a board)

struct ScreenFixture {
  explicit ScreenFixture(int type = kVesa640, bool refresh = true) {
    p.device.set_type(type);
    p.device.set_graphics_mode();
    reset_cursor(p.cursor, p.device);
    p.messages.set_position(p.device.text_sizes().normal + 5, 1);
    if (refresh)
      p.state.refresh_line_count =
          p.refresh.activate(p.device.samples(), p.device.lines(), false, p.state.refresh_file);
  }
  void run(const std::string& line) { execute_command_line(p, line); }
  [[nodiscard]] std::uint8_t pixel(int line, int sample) const { return p.device.read_pixel(line, sample); }
  // Every screen pixel gets a level from its position, so moves show.
  void fill_pattern() {
    for (int line = 1; line <= p.device.lines(); ++line)
      for (int sample = 1; sample <= p.device.samples(); ++sample)
        p.device.write_pixel(line, sample, pattern(line, sample));
  }
  [[nodiscard]] std::uint8_t pattern(int line, int sample) const {
    return static_cast<std::uint8_t>((line * 7 + sample * 3 + 1) % p.device.colours());
  }

  ScriptedHost host;
  Program p{host};
};

}  // namespace vx::testing
