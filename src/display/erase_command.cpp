#include "command/keywords.h"
#include "command/program.h"
#include "display/buffer_letter.h"
#include "display/screen_commands.h"

namespace vx {

// ERASE [A-Z] [REFRESH]
void erase_command(Program& p) {
  if (keyword_present(p.command_line, "REF")) {
    if (p.refresh.active()) p.state.refresh_line_count = p.refresh.clear(p.device.samples(), p.device.lines());
    return;
  }
  // A buffer letter names an image buffer; none holds a picture until COPY fills it.
  if (buffer_letter(p.command_line) != 0) return;
  p.device.erase(0);
  p.messages.forget_widths();
}

}  // namespace vx
