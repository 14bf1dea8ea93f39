#pragma once
// Histograms kept inside image files: 256 counts of 32 bits, least significant
// byte first, at a byte offset of the image's data.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "imagefile/image_units.h"

namespace vx {

inline constexpr std::size_t kStoredHistogramBins = 256;
inline constexpr std::size_t kStoredHistogramBytes = 4 * kStoredHistogramBins;

using StoredHistogramBytes = std::array<std::uint8_t, kStoredHistogramBytes>;
using StoredCounts = std::array<std::uint32_t, kStoredHistogramBins>;

struct StoredHistogramRead {
  std::string message;    // a failed read
  std::size_t bytes = 0;  // how many the file holds there: fewer at its end, none past it
};

// The histogram's bytes at offset of the unit's data (of its records' data
// for a compressed image).
[[nodiscard]] StoredHistogramRead read_stored_histogram(ImageUnits& units, int unit,
                                                        std::int64_t offset,
                                                        StoredHistogramBytes& out);
// The whole counts in bytes (later counts keep their values); how many there were.
std::size_t decode_stored_counts(std::span<const std::uint8_t> bytes,
                                 std::span<std::uint32_t> counts);

}  // namespace vx
