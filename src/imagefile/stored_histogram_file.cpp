/*
 * Reads a histogram stored inside an image file in two stages. read_stored_histogram fetches up to
 * 1024 raw bytes, from the coded unit's own reader or from whole records cut down to the wanted
 * span. decode_stored_counts then turns the bytes obtained into 32-bit counts, so a short read
 * yields fewer bins.
 */
#include "imagefile/stored_histogram_file.h"

#include <algorithm>
#include <vector>

namespace vx {

StoredHistogramRead read_stored_histogram(ImageUnits& units, int unit, std::int64_t offset,
                                          StoredHistogramBytes& out) {
  if (units.unit[static_cast<std::size_t>(unit)].coded)
    return {{}, units.coded[static_cast<std::size_t>(unit)].read_record_data(offset, out)};
  const std::int64_t record = units.records.record_size(unit);
  const std::int64_t data_bytes = units.records.data_bytes(unit);
  if (offset <= 0 || record <= 0) return {};
  if (data_bytes >= 0 && offset >= data_bytes) return {};
  const std::int64_t within = offset % record;
  // Only whole records can be read, so the span is widened at both ends. With 512-byte records and
  // offset 700, within is 188 and (188 + 1024 + 511) / 512 gives 3 records, starting at record 1.
  const std::int64_t records = (within + std::int64_t{kStoredHistogramBytes} + record - 1) / record;
  std::vector<std::uint8_t> held(static_cast<std::size_t>(records * record));
  RecordReadResult got = units.records.read(unit, held, offset / record, records);
  if (!got.message.empty()) return {got.message, 0};
  // A file that ends early returns fewer records, which lowers end; an end at or before within
  // means nothing is stored there, reported as zero bytes without a message.
  const std::int64_t end =
      std::min<std::int64_t>(got.records * record, std::int64_t{kStoredHistogramBytes} + within);
  if (end <= within) return {};
  std::copy(held.begin() + within, held.begin() + end, out.begin());
  return {{}, static_cast<std::size_t>(end - within)};
}

std::size_t decode_stored_counts(std::span<const std::uint8_t> bytes,
                                 std::span<std::uint32_t> counts) {
  const std::size_t bins = std::min(bytes.size() / 4, counts.size());
  for (std::size_t bin = 0; bin < bins; ++bin) {
    const std::uint8_t* at = bytes.data() + 4 * bin;
    counts[bin] = std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 |
                  std::uint32_t{at[3]} << 24;
  }
  return bins;
}

}  // namespace vx
