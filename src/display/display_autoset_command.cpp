/*
 * Finds the DN limits of an 8-bit image from 256 counts and leaves them in p.view, where DISPLAY
 * takes them for its level mapping. A histogram stored in the image file is tried first; a sparse
 * sample of the image replaces it when there is none or it can't be read. The counts go to
 * autoset_limits with a pixel total, which has to fit the way they were gathered.
 */
#include <cstdio>

#include "command/command_loop.h"
#include "command/program.h"
#include "display/autoset.h"
#include "display/display_steps.h"
#include "imagefile/image_units.h"
#include "support/stops.h"

namespace vx {

namespace {

constexpr std::size_t kStoredHistogramBytes = 1024;

// Throws instead of returning an empty block, so callers use the data without a test.
Block take_block(Program& p, std::size_t bytes, int line) {
  Block block(p.allocator, bytes, "DISPLAY", line);
  if (!block) throw FatalStop{"Not enough memory for pixel buffer.\n"};
  return block;
}

// The 256 little-endian counts at a byte offset of the image file.
bool read_stored_histogram(Program& p, std::int64_t offset, Histogram256& counts) {
  std::int64_t record_size = p.units.records.record_size(0);
  if (record_size <= 0) return false;
  std::int64_t first = offset / record_size;
  std::int64_t within = offset % record_size;
  // Rounded up to whole records, since the histogram may start inside one. With 800-byte records
  // and offset 2000, first is 2, within is 400 and (400 + 1024 + 799) / 800 gives 2 records.
  std::int64_t records = (within + std::int64_t{kStoredHistogramBytes} + record_size - 1) / record_size;
  Block bytes = take_block(p, static_cast<std::size_t>(records * record_size), __LINE__);
  RecordReadResult got = p.units.records.read(0, {bytes.data(), bytes.size()}, first, records);
  // A short read fails too, and nothing is shown: the caller falls back to sampling.
  if (!got.message.empty() || got.records < records) return false;
  const std::uint8_t* at = bytes.data() + within;
  for (std::size_t bin = 0; bin < counts.size(); ++bin, at += 4)
    counts[bin] = std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 |
                  std::uint32_t{at[3]} << 24;
  return true;
}

// Every tenth sample of every tenth line. False after a read error (shown).
bool sample_histogram(Program& p, Histogram256& counts) {
  const UnitDescriptor& image = p.units.unit[0];
  Block line_bytes = take_block(p, static_cast<std::size_t>(image.samples), __LINE__);
  std::span<std::uint8_t> run(line_bytes.data(), line_bytes.size());
  for (std::int32_t line = 1; line < image.lines; line += 10) {
    std::string message = has_memory_copy(p.units)
                              ? read_memory_samples(p.units, line, 1, image.samples, run)
                              : read_samples(p.units, 0, line, 1, image.samples, run);
    if (report_if_not_empty(p, message)) return false;
    // Positions count from 1 but the run from 0, so position 2 is run[1].
    for (std::int32_t position = 2; position < image.samples; position += 10)
      ++counts[run[static_cast<std::size_t>(position - 1)]];
  }
  return true;
}

}  // namespace

bool autoset_dn_limits(Program& p, int percent) {
  const UnitDescriptor& image = p.units.unit[0];
  // Widened before multiplying: 70000 by 70000 pixels would overflow 32 bits.
  std::uint64_t pixels = std::uint64_t(std::max(image.lines, 0)) * std::uint64_t(std::max(image.samples, 0));
  Histogram256 counts{};
  std::uint64_t total = pixels;
  std::int64_t offset = p.units.descriptor.histogram_offset;
  if (offset <= 0 || !read_stored_histogram(p, offset, counts)) {
    counts = {};
    if (!sample_histogram(p, counts)) return false;
    // One sample in ten of one line in ten: 1000 by 1000 pixels give 10000 counts.
    total = pixels / 100;
  }
  DnLimits limits = autoset_limits(counts, total, percent);
  p.view.dn_low = limits.low;
  p.view.dn_high = limits.high;
  char text[64];
  std::snprintf(text, sizeof text, "DN low : %5d   DN high : %5d     ", limits.low, limits.high);
  p.messages.print_on(MessageLine::kBottom, text);
  return true;
}

}  // namespace vx
