#include "display/grey_ramp.h"

#include <algorithm>

namespace vx {

RampLimits ramp_limits(int low, int high, int colours) {
  const int top = colours - 1;
  if (high > top || high < 0) high = top;
  if (low < 0 || low > top) low = 0;
  return {low, high};
}

PaletteColours grey_ramp(const PaletteColours& base, int colours, RampLimits limits) {
  PaletteColours palette = base;
  float factor = 256.0f / static_cast<float>(limits.high - limits.low + 1);
  int count = std::clamp(colours, 0, 256);
  for (int i = 0; i < count; ++i) {
    float v = static_cast<float>(i - limits.low) * factor + 0.5f;
    // Written so that a ramp of no width (NaN or infinite steps) stays in range.
    std::uint8_t grey = 0;
    if (v >= 255.0f) {
      grey = 255;
    } else if (v > 0.0f) {
      grey = static_cast<std::uint8_t>(v);
    }
    palette[static_cast<std::size_t>(i)] = {grey, grey, grey};
  }
  return palette;
}

}  // namespace vx
