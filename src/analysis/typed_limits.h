#pragma once
// MIN and MAX of the plotting commands: the vertical range where the user
// typed it, the values' own range where not.

#include <cstdint>
#include <optional>
#include <string_view>

#include "analysis/curve.h"

namespace vx {

struct TypedLimits {
  std::optional<std::int64_t> low;
  std::optional<std::int64_t> high;
  // The typed limits, the others from fallback; put in order when typed the
  // wrong way round.
  [[nodiscard]] ValueRange or_else(ValueRange fallback) const;
};

[[nodiscard]] TypedLimits read_typed_limits(std::string_view line);

}  // namespace vx
