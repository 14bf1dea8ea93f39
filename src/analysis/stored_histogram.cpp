/*
 * Decides whether counts kept in an image file can stand in for counting a window, and decodes
 * them into signed counts.
 */
#include "analysis/stored_histogram.h"

#include <algorithm>
#include <limits>

namespace vx {

namespace {

bool window_is(const CountWindow& w, Extent extent) {
  return w.lines == extent.lines && w.samples == extent.samples;
}

}  // namespace

std::int64_t stored_histogram_offset(const CountWindow& w, Extent image,
                                     const StoredHistogramChoice& choice) {
  // Stored counts cover the whole image, so a window that starts later or skips samples must be
  // counted.
  if (w.first_line != 1 || w.first_sample != 1 || w.subsample != 1) return 0;
  bool orrin = choice.orrin && window_is(w, kOrrinHistogram.image);
  bool zelmar = choice.zelmar && window_is(w, kZelmarHistogram.image);
  bool labelled = choice.label_offset > 0 && window_is(w, image);
  if (!orrin && !zelmar && !labelled) return 0;
  // A label offset wins over the mission's: ORR on an 800 by 800 window gives 671496 only when the
  // label names none.
  std::int64_t offset = std::max<std::int64_t>(choice.label_offset, 0);
  if (choice.orrin && offset == 0) offset = kOrrinHistogram.offset;
  if (choice.zelmar && offset == 0) offset = kZelmarHistogram.offset;
  return offset;
}

void decode_stored_histogram(std::span<const std::uint8_t> bytes, HistogramCounts& counts) {
  StoredCounts stored{};
  const std::size_t bins = decode_stored_counts(bytes, stored);
  // Without this cap a count of 3000000000 would turn negative in the cast.
  constexpr auto kMost = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
  for (std::size_t bin = 0; bin < bins; ++bin)
    counts[bin] = static_cast<std::int32_t>(std::min(stored[bin], kMost));
}

}  // namespace vx
