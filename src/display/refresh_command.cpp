/*
 * Runs REFRESH: redraws the screen from the buffer and prints any message that comes back on the
 * top line.
 */
#include "command/program.h"
#include "display/refresh_buffer.h"
#include "display/screen_commands.h"

namespace vx {

// REFRESH
void refresh_command(Program& p) {
  const std::string message = redraw_from_refresh(p.device, p.refresh, p.allocator);
  if (!message.empty()) p.messages.print_on(MessageLine::kTop, message);
}

}  // namespace vx
