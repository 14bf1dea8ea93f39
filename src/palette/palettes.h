#pragma once
// The palette records the palette commands work on. The palette in force and
// the mode default palette are held by the display device.

#include "platform/host.h"

namespace vx {

struct Palettes {
  PaletteColours table{};  // working record
};

}  // namespace vx
