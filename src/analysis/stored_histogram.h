#pragma once
// Histograms kept inside image files: 256 counts of 32 bits, least significant
// byte first, at a byte offset named by the label or fixed for the standard
// images of two missions.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "analysis/histogram_counts.h"
#include "analysis/histogram_window.h"
#include "imagefile/stored_histogram_file.h"

namespace vx {

struct MissionHistogram {
  std::string_view keyword;
  Extent image;
  std::int64_t offset = 0;  // from the start of the image's data
};

inline constexpr MissionHistogram kOrrinHistogram{"ORR", {800, 800}, 671496};
inline constexpr MissionHistogram kZelmarHistogram{"ZEL", {1056, 1204}, 1337472};

struct StoredHistogramChoice {
  bool orrin = false;  // ORR or ZEL as the line's last word
  bool zelmar = false;
  std::int64_t label_offset = 0;  // the label's histogram offset, 0 for none
};

// Offset of the stored histogram that stands for this window of the image, or
// 0 when the window must be counted.
[[nodiscard]] std::int64_t stored_histogram_offset(const CountWindow& window, Extent image,
                                                   const StoredHistogramChoice& choice);

// The counts in bytes (a short run leaves the later bins as they are). A
// stored count beyond the largest signed count is held at that maximum.
void decode_stored_histogram(std::span<const std::uint8_t> bytes, HistogramCounts& counts);

}  // namespace vx
