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

// Every tenth sample (2, 12, 22, ...) of every tenth line (1, 11, 21, ...).
// False after a read error (shown).
bool sample_histogram(Program& p, ImageSource& image, Histogram256& counts) {
  const std::int32_t counted = image.samples() > 2 ? (image.samples() - 3) / 10 + 1 : 0;
  for (std::int32_t line = 1; line < image.lines(); line += 10) {
    std::string message = image.read_in_pieces(SampleRun{line, 2, counted, 10},
                                               [&](std::span<const std::uint8_t> dn) {
                                                 for (std::uint8_t value : dn) ++counts[value];
                                               });
    if (report_if_not_empty(p, message)) return false;
  }
  return true;
}

}  // namespace

bool autoset_dn_limits(Program& p, int percent) {
  ImageSource image = ImageSource::of_image(p.units, display_memory(p));
  std::uint64_t pixels =
      std::uint64_t(std::max(image.lines(), 0)) * std::uint64_t(std::max(image.samples(), 0));
  Histogram256 counts{};
  std::uint64_t total = pixels;
  std::int64_t offset = p.units.descriptor.histogram_offset;
  if (offset <= 0 || !read_whole_stored_histogram(p, offset, counts)) {
    counts = {};
    if (!sample_histogram(p, image, counts)) return false;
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
