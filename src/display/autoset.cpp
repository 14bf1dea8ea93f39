/*
 * Picks low and high limits by cutting a percent off each end, either by summing histogram bins
 * inwards or by selecting ranks among real values.
 */
#include "display/autoset.h"

#include <algorithm>
#include <cmath>

namespace vx {

DnLimits autoset_limits(const Histogram256& counts, std::uint64_t total, int percent) {
  std::int64_t threshold =
      std::int64_t{std::min(percent, 49)} * static_cast<std::int64_t>(total) / 100;
  DnLimits limits;
  std::int64_t sum = 0;
  // The bin that reaches the threshold is passed too: with a threshold of 50 and counts of 30 and
  // 40 in bins 0 and 1, low becomes 2.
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

RealLimits real_autoset_limits(std::vector<double> values, int percent) {
  std::erase_if(values, [](double v) { return std::isnan(v); });
  if (values.empty()) return {};
  // Rounded down, at most 49 percent, so the low rank cannot pass the high one: 5 percent of 200
  // values gives ranks 10 and 189.
  const std::size_t skipped =
      static_cast<std::size_t>(std::clamp(percent, 0, 49)) * values.size() / 100;
  auto low = values.begin() + static_cast<std::ptrdiff_t>(skipped);
  auto high = values.end() - 1 - static_cast<std::ptrdiff_t>(skipped);
  std::nth_element(values.begin(), low, values.end());
  // Copied now, because the second nth_element may move another value to this place.
  const double low_value = *low;
  std::nth_element(values.begin(), high, values.end());
  return {low_value, *high};
}

}  // namespace vx
