#pragma once
// The count array of a histogram and the loops that fill it from one line of
// samples: levels (bytes) go to the bin of their value, wider values to the
// bin their place between DN low and DN high gives.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vx {

inline constexpr std::size_t kHistogramBins = 256;
using HistogramCounts = std::array<std::int32_t, kHistogramBins>;

// Values from low to high fall into 256 bins of width values each.
struct BinScale {
  std::int64_t low = 0;
  std::int64_t high = 255;
  std::int64_t width = 1;
};

// Real values from low to high over the 256 bins, each (high - low) / 256 wide.
struct RealBinScale {
  double low = 0.0;
  double high = 1.0;
};

// Width (high - low) / 255, at least 1.
[[nodiscard]] BinScale bin_scale(std::int64_t dn_low, std::int64_t dn_high);
// The value under the last bin's right edge: low + 256 * width.
[[nodiscard]] std::int64_t bin_scale_top(const BinScale& scale);
// The bin of one value: clamped to the limits first, bins past the last cut to it.
[[nodiscard]] std::size_t bin_of(std::int64_t value, const BinScale& scale);

// Counts the samples at positions 0, step, 2 * step, ... (counted of them,
// never beyond the line). Counts stop at the largest count rather than wrap.
void count_levels(std::span<const std::uint8_t> line, std::int32_t step, std::int32_t counted,
                  HistogramCounts& counts);
void count_values(std::span<const std::int32_t> line, std::int32_t step, std::int32_t counted,
                  const BinScale& scale, HistogramCounts& counts);
// Reals clamped to the limits as values are; NaN is not counted.
[[nodiscard]] std::size_t real_bin_of(double value, const RealBinScale& scale);
void count_reals(std::span<const double> line, std::int32_t step, std::int32_t counted,
                 const RealBinScale& scale, HistogramCounts& counts);

}  // namespace vx
