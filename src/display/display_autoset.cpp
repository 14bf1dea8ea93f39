#include "display/display_autoset.h"

#include <algorithm>
#include <cstdio>

#include "command/command_loop.h"
#include "command/program.h"
#include "display/autoset.h"
#include "display/display_reading.h"
#include "imagefile/image_units.h"
#include "imagefile/stored_histogram_file.h"

namespace vx {

namespace {

// The whole stored histogram at a byte offset of the image file, or false.
bool read_whole_stored_histogram(Program& p, std::int64_t offset, Histogram256& counts) {
  StoredHistogramBytes bytes{};
  StoredHistogramRead got = read_stored_histogram(p.units, 0, offset, bytes);
  if (!got.message.empty() || got.bytes < bytes.size()) return false;
  decode_stored_counts(bytes, counts);
  return true;
}

// Every tenth sample of every tenth line. Lines are read in pieces, so a
// label that claims absurdly wide lines costs no more than a piece of memory.
// False after a read error (shown).
bool sample_histogram(Program& p, Histogram256& counts) {
  constexpr std::int32_t kPieceSamples = 65536;
  const UnitDescriptor& image = p.units.unit[0];
  const std::int32_t piece = std::min(std::max(image.samples, 1), kPieceSamples);
  Block bytes = take_display_block(p, static_cast<std::size_t>(piece), __LINE__);
  for (std::int32_t line = 1; line < image.lines; line += 10) {
    for (std::int32_t first = 1; first <= image.samples; first += piece) {
      std::int32_t count = std::min(piece, image.samples - first + 1);
      std::span<std::uint8_t> run(bytes.data(), static_cast<std::size_t>(count));
      if (report_if_not_empty(p, read_image_bytes(p, line, first, run))) return false;
      // Counted positions are 2, 12, 22, ...: the first at or after this piece's start.
      std::int32_t position = first + ((12 - first % 10) % 10);
      for (; position < first + count && position < image.samples; position += 10)
        ++counts[run[static_cast<std::size_t>(position - first)]];
    }
  }
  return true;
}

}  // namespace

bool autoset_dn_limits(Program& p, int percent) {
  const UnitDescriptor& image = p.units.unit[0];
  std::uint64_t pixels =
      std::uint64_t(std::max(image.lines, 0)) * std::uint64_t(std::max(image.samples, 0));
  Histogram256 counts{};
  std::uint64_t total = pixels;
  std::int64_t offset = p.units.descriptor.histogram_offset;
  if (offset <= 0 || !read_whole_stored_histogram(p, offset, counts)) {
    counts = {};
    if (!sample_histogram(p, counts)) return false;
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
