/*
 * Clears one thing per call: REF wins over a buffer letter, and the screen is erased when neither
 * is given.
 */
#include <optional>

#include "command/keywords.h"
#include "command/named_buffer.h"
#include "command/program.h"
#include "display/screen_commands.h"

namespace vx {

// ERASE [A-Z] [REFRESH]
void erase_command(Program& p) {
  if (keyword_present(p.command_line, "REF")) {
    if (p.refresh.active())
      p.state.refresh_line_count = p.refresh.clear(p.device.samples(), p.device.lines());
    return;
  }
  if (std::optional<BufferIndex> buffer = named_buffer(p.command_line)) {
    p.buffers.free(*buffer);
    return;
  }
  p.device.erase(0);
  // Widths of messages drawn before the erase no longer match the screen.
  p.messages.forget_widths();
}

}  // namespace vx
