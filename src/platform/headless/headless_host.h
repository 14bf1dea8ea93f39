#pragma once
// The front end without a window, for scripts and tests. Standard input is the
// keyboard: each byte is one key, a line end is Enter. Every message the
// program shows is written as a line on standard output. It never waits on
// anything but its input (and the delays the program asks for).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/host.h"
#include "platform/kept_frame.h"
#include "platform/terminal_bell.h"

namespace vx {

class HeadlessHost : public Host {
 public:
  // Without keeping frames, last_frame() is empty: only a run that ends with
  // a screenshot reads it, and copying every frame shown costs time.
  explicit HeadlessHost(bool keeps_frames = true) : keeps_frames_(keeps_frames) {}
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;
  ~HeadlessHost() override { end_open_message(); }

  [[nodiscard]] bool key_waiting() override;
  [[nodiscard]] int read_key() override;
  [[nodiscard]] bool key_ends_wait() override;
  [[nodiscard]] bool pages_wait() override { return false; }
  void key_dialogue_ended() override;
  void line_entered(std::string_view text) override;
  void end_output_line() override { end_open_message(); }
  [[nodiscard]] bool mouse_present() override { return false; }
  [[nodiscard]] MouseReading read_mouse() override { return {}; }
  [[nodiscard]] std::int64_t clock_us() override { return monotonic_clock_us(); }
  void wait_ms(int delay_ms) override;
  void present(const Frame& frame, bool force = false) override;
  void set_graphics(bool) override {}
  void message_shown(std::string_view text) override;
  void bell() override { ring_terminal_bell(); }
  void console_write(std::string_view text) override;
  [[nodiscard]] std::string read_console_line() override;

  [[nodiscard]] Frame last_frame() const override { return frame_.view(); }

 private:
  // The next input byte; nothing at the end of input.
  [[nodiscard]] std::optional<unsigned char> next_byte();
  // A shown message stays open until the next output, so that the line typed
  // after a prompt joins it: "Command: FILE X".
  void end_open_message();

  KeptFrame frame_;
  bool keeps_frames_ = true;
  bool input_ended_ = false;
  bool line_open_ = false;     // keys were read since the last line end
  bool message_open_ = false;  // the last message awaits its line end
};

}  // namespace vx
