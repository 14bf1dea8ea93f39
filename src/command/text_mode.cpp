#include "command/text_mode.h"

#include <span>

namespace vx {

KeptPicture leave_picture(Program& p) {
  KeptPicture picture{p.device.palette_in_force(), {}};
  auto levels = p.device.frame().levels;
  picture.levels.assign(levels.begin(), levels.end());
  p.device.return_to_text_mode();
  return picture;
}

// Setting the mode clears the screen; the levels kept before go back line by
// line, when the screen still has the size it had.
void return_to_picture(Program& p, const KeptPicture& picture) {
  p.device.set_graphics_mode();
  p.device.load_palette(picture.palette);
  p.messages.forget_widths();
  const auto samples = static_cast<std::size_t>(p.device.samples());
  if (samples == 0 || picture.levels.size() != samples * static_cast<std::size_t>(p.device.lines())) return;
  std::span<const std::uint8_t> all(picture.levels);
  for (int line = 1; line <= p.device.lines(); ++line)
    p.device.write_run(all.subspan(static_cast<std::size_t>(line - 1) * samples, samples), line, 1);
}

}  // namespace vx
