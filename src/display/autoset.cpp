#include "display/autoset.h"

#include <algorithm>

namespace vx {

DnLimits autoset_limits(const Histogram256& counts, std::uint64_t total, int percent) {
  std::int64_t threshold = std::int64_t{std::min(percent, 49)} * static_cast<std::int64_t>(total) / 100;
  DnLimits limits;
  std::int64_t sum = 0;
  int bin = 0;
  while (sum < threshold && bin < 256) sum += counts[static_cast<std::size_t>(bin++)];
  limits.low = bin;
  sum = 0;
  bin = 255;
  while (sum < threshold && bin > 0) sum += counts[static_cast<std::size_t>(bin--)];
  limits.high = bin;
  if (limits.high <= limits.low) limits.high = limits.low + 1;
  return limits;
}

}  // namespace vx
