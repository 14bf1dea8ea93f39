// The smallest and largest value of an image of real samples, read a piece
// of a line at a time.

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "imagefile/image_units.h"

namespace vx {

std::string real_value_range(ImageUnits& units, int unit, double& low, double& high) {
  constexpr std::int32_t kPiece = 65536;
  const UnitDescriptor& d = units.unit[static_cast<std::size_t>(unit)];
  double least = std::numeric_limits<double>::infinity();
  double most = -least;
  std::vector<double> values(static_cast<std::size_t>(std::clamp(d.samples, 0, kPiece)));
  for (std::int32_t line = 1; line <= d.lines; ++line) {
    for (std::int32_t first = 1; first <= d.samples; first += kPiece) {
      const std::int32_t count = std::min(kPiece, d.samples - first + 1);
      std::string message = read_line_reals(units, unit, line, first, count, values);
      if (!message.empty()) return message;
      for (double v : std::span(values).first(static_cast<std::size_t>(count))) {
        if (!std::isfinite(v)) continue;
        least = std::min(least, v);
        most = std::max(most, v);
      }
    }
  }
  // No finite value at all: the unit range.
  low = least <= most ? least : 0.0;
  high = least <= most ? most : 1.0;
  return {};
}

}  // namespace vx
