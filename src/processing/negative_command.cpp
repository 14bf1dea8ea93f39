/*
 * Works through the palette alone: the one in force is reversed and loaded back, with no pixel
 * rewritten here.
 */
#include "command/program.h"
#include "palette/palettes.h"
#include "processing/processing_commands.h"

namespace vx {

// NEGATIVE
void negative_command(Program& p) {
  PaletteColours palette = p.device.palette_in_force();
  reverse_palette(palette, p.device.colours());
  p.device.load_palette(palette);
}

}  // namespace vx
