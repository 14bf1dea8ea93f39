#pragma once
// Leaving the picture for the text console (LABEL, DIR, TYPE, the shell) and
// coming back to it.

#include <cstdint>
#include <vector>

#include "command/program.h"

namespace vx {

struct KeptPicture {
  PaletteColours palette{};
  std::vector<std::uint8_t> levels;
};

// Keeps the palette and the screen, then returns the display to text mode.
[[nodiscard]] KeptPicture leave_picture(Program& p);
// Sets the graphics mode again with the kept palette and redraws the picture.
void return_to_picture(Program& p, const KeptPicture& picture);
// The two halves of it, for callers with work in between.
void restore_graphics(Program& p, const KeptPicture& picture);
void redraw_picture(Program& p, const KeptPicture& picture);

}  // namespace vx
