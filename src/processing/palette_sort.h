#pragma once
// SOR: the palette ordered by colour class (greys last, then reds, greens,
// and the rest) and by brightness within a class.

#include "platform/host.h"

namespace vx {

// Sorts the first `colours` entries; entries of equal key keep their order.
void sort_palette(PaletteColours& palette, int colours);

}  // namespace vx
