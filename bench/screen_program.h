#pragma once
// A program on the 1024 x 768 screen with its refresh buffer in memory, as a
// benchmark runs commands on it.

#include <cstdlib>

#include "command/program.h"
#include "display/cursor.h"
#include "quiet_host.h"

namespace vx::bench {

struct ScreenProgram {
  ScreenProgram() {
    ::setenv("VANTIX", "vesa", 1);
    p.device.choose_display_type();
    reset_cursor(p.cursor, p.device);
    p.refresh.activate(p.device.samples(), p.device.lines(), false, p.state.refresh_file);
  }
  QuietHost host;
  Program p{host};
};

}  // namespace vx::bench
