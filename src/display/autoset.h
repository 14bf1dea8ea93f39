#pragma once
// DN limits that leave a given percent of the pixels below and above them.

#include <array>
#include <cstdint>
#include <vector>

namespace vx {

using Histogram256 = std::array<std::uint32_t, 256>;

struct DnLimits {
  std::int32_t low = 0;
  std::int32_t high = 255;
};

// The percent is limited to 49; total is the pixel count the percent refers to.
[[nodiscard]] DnLimits autoset_limits(const Histogram256& counts, std::uint64_t total, int percent);

struct RealLimits {
  double low = 0.0;
  double high = 1.0;
};

// Real limits that leave percent (at most 49) of the values below and above
// them: the values at those ranks. NaNs are left out; none left gives 0 and 1.
[[nodiscard]] RealLimits real_autoset_limits(std::vector<double> values, int percent);

}  // namespace vx
