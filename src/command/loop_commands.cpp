#include "command/loop_commands.h"

namespace vx {

void done_command(Program&) {}

// SERIAL, PRINT: the message row lies past the last line, so the screen is
// cleared and the text stands at the top.
void serial_command(Program& p) {
  p.messages.set_position(p.device.lines(), 1);
  p.messages.print("Not implemented yet.");
}

}  // namespace vx
