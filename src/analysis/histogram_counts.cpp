/*
 * Sorts samples into 256 bins and adds up how many fall in each. The three counting functions
 * share one loop, count_each, and differ only in the rule that turns a value into a bin number.
 * Counts are added to the caller's array without clearing it, so a line may arrive in pieces and
 * lines may follow one another.
 */
#include "analysis/histogram_counts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vx {

namespace {

void add_one(std::int32_t& count) {
  if (count != std::numeric_limits<std::int32_t>::max()) ++count;
}

// Positions actually on the line: a window larger than the line read is cut.
std::size_t positions_on_line(std::size_t line_size, std::int32_t step, std::int32_t counted) {
  // Keeps the next line from dividing by zero or wrapping below zero. Ten samples at step 3 give 9
  // / 3 + 1 = 4 positions: 0, 3, 6 and 9.
  if (step < 1 || counted < 1 || line_size == 0) return 0;
  std::size_t fit = (line_size - 1) / static_cast<std::size_t>(step) + 1;
  return std::min(fit, static_cast<std::size_t>(counted));
}

// Adds one to the bin of each counted sample; NaN, a missing sample, is not counted.
template <typename T, typename BinOf>
void count_each(std::span<const T> line, std::int32_t step, std::int32_t counted,
                HistogramCounts& counts, BinOf bin_of_value) {
  std::size_t positions = positions_on_line(line.size(), step, counted);
  auto stride = static_cast<std::size_t>(step);
  for (std::size_t k = 0; k < positions; ++k) {
    T v = line[k * stride];
    if (v == v) add_one(counts[bin_of_value(v)]);
  }
}

}  // namespace

BinScale bin_scale(std::int64_t dn_low, std::int64_t dn_high) {
  // Limits 0 and 1000 give width 1000 / 255 = 3; equal or reversed limits give 1.
  return {dn_low, dn_high, std::max<std::int64_t>((dn_high - dn_low) / 255, 1)};
}

std::int64_t bin_scale_top(const BinScale& scale) {
  return scale.low + std::int64_t{kHistogramBins} * scale.width;
}

std::size_t bin_of(std::int64_t value, const BinScale& scale) {
  std::int64_t v = value;
  if (v < scale.low) v = scale.low;
  if (v > scale.high) v = scale.high;
  // With low 0 and width 3, value 300 goes to bin 100, while 1000 gives 333 and is cut to 255.
  std::int64_t bin = (v - scale.low) / std::max<std::int64_t>(scale.width, 1);
  return static_cast<std::size_t>(std::clamp<std::int64_t>(bin, 0, kHistogramBins - 1));
}

void count_levels(std::span<const std::uint8_t> line, std::int32_t step, std::int32_t counted,
                  HistogramCounts& counts) {
  count_each(line, step, counted, counts, [](std::uint8_t level) { return level; });
}

void count_values(std::span<const std::int32_t> line, std::int32_t step, std::int32_t counted,
                  const BinScale& scale, HistogramCounts& counts) {
  count_each(line, step, counted, counts, [&](std::int32_t v) { return bin_of(v, scale); });
}

std::size_t real_bin_of(double value, const RealBinScale& scale) {
  const double width = scale.high - scale.low;
  // Without a positive width there is nothing to divide by: values above low go to the last bin,
  // the others to the first.
  if (!(width > 0.0)) return value > scale.low ? kHistogramBins - 1 : 0;
  const double bin = std::floor((value - scale.low) / width * kHistogramBins);
  if (!(bin >= 0.0)) return 0;
  // A value equal to high gives 256 and belongs in bin 255; cutting before the cast also keeps
  // huge values convertible.
  return static_cast<std::size_t>(std::min(bin, double{kHistogramBins - 1}));
}

void count_reals(std::span<const double> line, std::int32_t step, std::int32_t counted,
                 const RealBinScale& scale, HistogramCounts& counts) {
  count_each(line, step, counted, counts, [&](double v) { return real_bin_of(v, scale); });
}

}  // namespace vx
