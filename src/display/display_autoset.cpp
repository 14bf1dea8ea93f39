/*
 * Works out display limits for the open image from a percent to cut off at each end, stores them
 * in the view and prints them on the bottom line. The DN path prefers the histogram stored in the
 * image file and otherwise counts a sparse sample of pixels. The real and wide DN paths collect
 * sampled values and select limits by rank. The view is written only after reading has succeeded,
 * so a read error leaves the old limits in place.
 */
#include "display/display_autoset.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "command/command_loop.h"
#include "command/program.h"
#include "display/autoset.h"
#include "display/display_reading.h"
#include "display/level_mapping.h"
#include "imagefile/image_units.h"
#include "imagefile/stored_histogram_file.h"

namespace vx {

namespace {

// The whole stored histogram at a byte offset of the image file, or false.
bool read_whole_stored_histogram(Program& p, std::int64_t offset, Histogram256& counts) {
  StoredHistogramBytes bytes{};
  StoredHistogramRead got = read_stored_histogram(p.units, 0, offset, bytes);
  // A partial histogram is refused before decoding, so counts is still untouched when the caller
  // falls back to sampling.
  if (!got.message.empty() || got.bytes < bytes.size()) return false;
  decode_stored_counts(bytes, counts);
  return true;
}

// Every tenth sample (2, 12, 22, ...) of every tenth line (1, 11, 21, ...),
// handed over piece by piece. False after a read error (shown).
template <typename T>
bool read_sampled(Program& p, ImageSource& image,
                  const std::function<void(std::span<const T>)>& take) {
  // The number of samples taken from a line: 25 samples give (25 - 3) / 10 + 1 = 3, namely 2, 12
  // and 22. Lines with 2 samples or fewer give 0.
  const std::int32_t counted = image.samples() > 2 ? (image.samples() - 3) / 10 + 1 : 0;
  for (std::int32_t line = 1; line < image.lines(); line += 10) {
    std::string message = image.read_in_pieces(SampleRun{line, 2, counted, 10}, take);
    if (report_if_not_empty(p, message)) return false;
  }
  return true;
}

bool sample_histogram(Program& p, ImageSource& image, Histogram256& counts) {
  return read_sampled<std::uint8_t>(p, image, [&](std::span<const std::uint8_t> dn) {
    for (std::uint8_t value : dn) ++counts[value];
  });
}

}  // namespace

bool autoset_dn_limits(Program& p, int percent) {
  ImageSource image = ImageSource::of_image(p.units, display_memory(p));
  // Widened before multiplying, since the product of two 32-bit sizes can exceed 32 bits.
  std::uint64_t pixels =
      std::uint64_t(std::max(image.lines(), 0)) * std::uint64_t(std::max(image.samples(), 0));
  Histogram256 counts{};
  std::uint64_t total = pixels;
  std::int64_t offset = p.units.descriptor.histogram_offset;
  if (offset <= 0 || !read_whole_stored_histogram(p, offset, counts)) {
    // sample_histogram adds to what is there, so the counts must start at zero.
    counts = {};
    if (!sample_histogram(p, image, counts)) return false;
    // One pixel in ten each way is one in a hundred, and the total has to match the counts: an 800
    // by 800 image has 640000 pixels, of which 6400 are counted.
    total = pixels / 100;
  }
  DnLimits limits = autoset_limits(counts, total, percent);
  p.view.dn_low = limits.low;
  p.view.dn_high = limits.high;
  p.messages.print_on(MessageLine::kBottom, dn_limits_text(limits.low, limits.high));
  return true;
}

std::string dn_limits_text(std::int64_t low, std::int64_t high) {
  char text[64];
  std::snprintf(text, sizeof text, "DN low : %5lld   DN high : %5lld     ",
                static_cast<long long>(low), static_cast<long long>(high));
  return text;
}

std::string real_limits_text(double low, double high) {
  char text[80];
  std::snprintf(text, sizeof text, "DN low : %.6g   DN high : %.6g     ", low, high);
  return text;
}

// Collects the sampled values in memory, because picking ranks needs them all at once. On a read
// error limits is left as the caller passed it.
bool sampled_value_limits(Program& p, int percent, RealLimits& limits) {
  ImageSource image = ImageSource::of_image(p.units, display_memory(p));
  std::vector<double> values;
  if (!read_sampled<double>(p, image, [&](std::span<const double> piece) {
        values.insert(values.end(), piece.begin(), piece.end());
      }))
    return false;
  limits = real_autoset_limits(std::move(values), percent);
  return true;
}

bool autoset_real_limits(Program& p, int percent) {
  RealLimits limits;
  if (!sampled_value_limits(p, percent, limits)) return false;
  p.view.real_low = limits.low;
  p.view.real_high = limits.high;
  p.messages.print_on(MessageLine::kBottom, real_limits_text(limits.low, limits.high));
  return true;
}

bool autoset_wide_dn_limits(Program& p, int percent) {
  RealLimits limits;
  if (!sampled_value_limits(p, percent, limits)) return false;
  // An image of blank samples only keeps a range of one level above 0.
  constexpr auto kLeast = static_cast<double>(kDnLimitLeast);
  constexpr auto kGreatest = static_cast<double>(kDnLimitGreatest);
  // Rounding outwards keeps the real limits inside the whole ones: 10.4 and 99.2 become 10 and
  // 100. Clamping comes before the cast, which is undefined for values that do not fit, and low
  // stops one short of the greatest limit to leave room for low + 1.
  const auto low =
      static_cast<std::int64_t>(std::clamp(std::floor(limits.low), kLeast, kGreatest - 1));
  const auto high =
      static_cast<std::int64_t>(std::clamp(std::ceil(limits.high), kLeast, kGreatest));
  p.view.dn_low = low;
  // Equal limits would leave no range, so a flat image of value 7 gets 7 and 8.
  p.view.dn_high = std::max(high, low + 1);
  p.messages.print_on(MessageLine::kBottom, dn_limits_text(p.view.dn_low, p.view.dn_high));
  return true;
}

}  // namespace vx
