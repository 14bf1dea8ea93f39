#pragma once
// The three image units: 0 the current image, 1 and 2 for output.

namespace vx {

struct ImageUnits {};

}  // namespace vx
