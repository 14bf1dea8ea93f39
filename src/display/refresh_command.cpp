#include "command/program.h"
#include "display/screen_commands.h"
#include "support/stops.h"

namespace vx {

// REFRESH
void refresh_command(Program& p) {
  if (!p.refresh.active()) {
    p.messages.print_on(MessageLine::kTop, "Refresh buffer inactive.");
    return;
  }
  const int samples = p.refresh.screen_samples();
  Block line(p.allocator, static_cast<std::size_t>(samples), "VANTIX", __LINE__);
  if (!line) throw FatalStop{"Not enough memory for refr cmd.\n"};
  std::span<std::uint8_t> levels(line.data(), line.size());
  for (int screen_line = 1; screen_line <= p.refresh.lines_held(); ++screen_line) {
    p.refresh.fetch_run(levels, screen_line, 1);
    p.device.write_run(levels, screen_line, 1);
  }
}

}  // namespace vx
