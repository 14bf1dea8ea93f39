#pragma once
// MIN and MAX of the plotting commands: the vertical range where the user
// typed it, the values' own range where not.

#include <optional>
#include <string_view>

#include "analysis/curve.h"

namespace vx {

class ImageSource;

struct TypedLimits {
  std::optional<double> low;
  std::optional<double> high;
  // The typed limits, the others from fallback; put in order when typed the
  // wrong way round.
  [[nodiscard]] ValueRange or_else(ValueRange fallback) const;
};

// The limits typed as the source's values read: long integers, integers up
// to 2^32 for unsigned 32-bit images, real numbers for images of reals.
[[nodiscard]] TypedLimits read_typed_limits(std::string_view line, const ImageSource& source);

}  // namespace vx
