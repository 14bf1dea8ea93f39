#include "command/text_mode.h"

#include <span>

#include "display/refresh_buffer.h"

namespace vx {

KeptPicture leave_picture(Program& p) {
  KeptPicture picture{p.device.palette_in_force(), {}};
  auto levels = p.device.frame().levels;
  picture.levels.assign(levels.begin(), levels.end());
  p.device.return_to_text_mode();
  return picture;
}

void restore_graphics(Program& p, const KeptPicture& picture) {
  p.device.set_graphics_mode();
  p.device.load_palette(picture.palette);
  p.messages.forget_widths();
}

// Setting the mode clears the screen: the refresh buffer rebuilds the picture
// (without the graphics drawn over it), or without one the levels kept before
// go back, when the screen still has the size it had.
void redraw_picture(Program& p, const KeptPicture& picture) {
  if (p.refresh.active()) {
    static_cast<void>(redraw_from_refresh(p.device, p.refresh, p.allocator));
    return;
  }
  const auto samples = static_cast<std::size_t>(p.device.samples());
  if (samples == 0 || picture.levels.size() != samples * static_cast<std::size_t>(p.device.lines()))
    return;
  std::span<const std::uint8_t> all(picture.levels);
  for (int line = 1; line <= p.device.lines(); ++line)
    p.device.write_run(all.subspan(static_cast<std::size_t>(line - 1) * samples, samples), line, 1);
}

void return_to_picture(Program& p, const KeptPicture& picture) {
  restore_graphics(p, picture);
  redraw_picture(p, picture);
}

}  // namespace vx
