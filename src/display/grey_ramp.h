#pragma once
// The palette of a linear stretch: black up to level low, white from level
// high on, a grey ramp between.

#include "platform/host.h"

namespace vx {

struct RampLimits {
  int low = 0;
  int high = 0;
};

// Out-of-range limits are brought back as STRETCH does: high to the top
// level, low to 0.
[[nodiscard]] RampLimits ramp_limits(int low, int high, int colours);
// Entries 0 .. colours - 1 become the ramp; the others keep those of base.
[[nodiscard]] PaletteColours grey_ramp(const PaletteColours& base, int colours, RampLimits limits);

}  // namespace vx
