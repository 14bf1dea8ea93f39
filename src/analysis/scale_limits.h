#pragma once
// The vertical range of a chart: the third-largest (or third-smallest) value,
// so that one or two spikes do not flatten everything else.

#include <cstdint>
#include <span>

namespace vx {

// The third entry of the values sorted in descending order, counting repeats;
// the largest for fewer than three values, 0 for none.
[[nodiscard]] std::int32_t scale_maximum(std::span<const std::int32_t> values);
// The same from below: the third-smallest, or the smallest of one or two.
[[nodiscard]] std::int32_t scale_minimum(std::span<const std::int32_t> values);

struct ScaleLimits {
  std::int32_t minimum = 0;
  std::int32_t maximum = 0;
};

// Both in one pass over the values.
[[nodiscard]] ScaleLimits scale_limits(std::span<const std::int32_t> values);

struct RealScaleLimits {
  double minimum = 0.0;
  double maximum = 0.0;
};

// The same for reals, of the finite values only: NaN marks missing data, and
// an infinity would leave no scale for the rest.
[[nodiscard]] RealScaleLimits scale_limits(std::span<const double> values);

}  // namespace vx
