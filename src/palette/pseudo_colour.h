#pragma once
// The built-in pseudo-colour tables and their fit to the display's colour count.

#include "platform/host.h"

namespace vx {

inline constexpr int kPseudoColourTableCount = 12;  // PS 0 … PS 11
inline constexpr int kGreyScaleTable = 1;

// The palette table after choosing table `number` (0 and 2 … 11) on a display
// of `colours` colours. Entries the table does not set keep those of `table`.
// Any other number gives `table` back unchanged.
[[nodiscard]] PaletteColours pseudo_colour_table(int number, int colours,
                                                 const PaletteColours& table);

// A 256-entry table on a 16-colour display: entry q takes entry 16 q + 8.
void fit_to_sixteen_colours(PaletteColours& palette);

// Linear grey ramp over levels low … high of `colours` levels (STRETCH): a
// copy of `base` with entries 0 … colours - 1 replaced.
[[nodiscard]] PaletteColours grey_stretch(const PaletteColours& base, int colours, int low,
                                          int high);

// Entry i = (i, i, i) for all 256 entries.
[[nodiscard]] PaletteColours grey_levels();

}  // namespace vx
