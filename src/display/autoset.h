#pragma once
// DN limits that leave a given percent of the pixels below and above them.

#include <array>
#include <cstdint>

namespace vx {

using Histogram256 = std::array<std::uint32_t, 256>;

struct DnLimits {
  std::int32_t low = 0;
  std::int32_t high = 255;
};

// The percent is limited to 49; total is the pixel count the percent refers to.
[[nodiscard]] DnLimits autoset_limits(const Histogram256& counts, std::uint64_t total, int percent);

}  // namespace vx
