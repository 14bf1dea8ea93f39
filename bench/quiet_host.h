#pragma once
// A host for benchmarks: no keys, no mouse, nothing shown; a read of a key or
// a console line ends the run.

#include <string>
#include <string_view>

#include "platform/host.h"
#include "support/stops.h"

namespace vx::bench {

class QuietHost : public Host {
 public:
  bool key_waiting() override { return false; }
  int read_key() override { throw QuitRequest{}; }
  bool mouse_present() override { return false; }
  MouseReading read_mouse() override { return {}; }
  std::int64_t clock_us() override { return 0; }
  void wait_ms(int) override {}
  void present(const Frame&, bool) override {}
  void set_graphics(bool) override {}
  void message_shown(std::string_view) override {}
  void bell() override {}
  void console_write(std::string_view) override {}
  std::string read_console_line() override { throw QuitRequest{}; }
};

}  // namespace vx::bench
