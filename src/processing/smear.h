#pragma once
// SME: every pixel is copied upwards by its level divided by a divisor, never
// above the area's second row; the first row's pixels go to the second row.

#include "processing/area_lines.h"

namespace vx {

// divisor is 8, or 8 x the subsampling of the displayed area. False when a
// stop request ended it early.
bool smear_area(AreaLines& area, int rows, int samples, int divisor);

}  // namespace vx
