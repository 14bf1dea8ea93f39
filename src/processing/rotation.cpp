#include "processing/rotation.h"

#include <algorithm>
#include <cmath>

namespace vx {

namespace {

constexpr std::int32_t kOne = 10000;

std::int32_t fixed(double value) { return static_cast<std::int32_t>(value * kOne + 0.5); }

// Nearest whole pixel of a fixed-point offset, halves upwards. Rounding to
// nearest on both sides of the centre keeps a quarter turn of an area the
// same size: 200 x 100 turns into 100 x 200, not 99 x 199.
int nearest(std::int64_t offset) {
  std::int64_t shifted = offset + kOne / 2;
  return static_cast<int>(shifted >= 0 ? shifted / kOne : -((-shifted + kOne - 1) / kOne));
}

}  // namespace

Rotation::Rotation(int degrees, const ImageWindow& area)
    : area_(area),
      centre_line_(area.lines / 2 + area.first_line),
      centre_sample_(area.samples / 2 + area.first_sample) {
  const double theta = degrees * 3.14159 / 180.0;
  cos_ = fixed(std::cos(theta));
  sin_ = fixed(std::sin(theta));
}

ImageWindow Rotation::turned_bounds(int screen_lines, int screen_samples) const {
  int top = centre_line_, bottom = centre_line_, left = centre_sample_, right = centre_sample_;
  bool first = true;
  for (std::int64_t line : {std::int64_t{area_.first_line}, area_.last_line()})
    for (std::int64_t sample : {std::int64_t{area_.first_sample}, area_.last_sample()}) {
      const std::int64_t dl = line - centre_line_, ds = sample - centre_sample_;
      const int l = nearest(dl * cos_ - ds * sin_) + centre_line_;
      const int s = nearest(dl * sin_ + ds * cos_) + centre_sample_;
      top = first ? l : std::min(top, l);
      bottom = first ? l : std::max(bottom, l);
      left = first ? s : std::min(left, s);
      right = first ? s : std::max(right, s);
      first = false;
    }
  top = std::max(top, 1);
  left = std::max(left, 1);
  bottom = std::min(bottom, screen_lines);
  right = std::min(right, screen_samples);
  return {top, left, std::max(bottom - top + 1, 0), std::max(right - left + 1, 0)};
}

void Rotation::turn_line(std::span<const std::uint8_t> source, int screen_samples, int line,
                         int first_sample, std::span<std::uint8_t> out) const {
  const std::int64_t dl = line - centre_line_;
  // Source offsets in fixed point, stepped by one output sample at a time;
  // the division truncates toward zero: the nearest pixel toward the centre.
  std::int64_t along_line = dl * cos_ + std::int64_t{first_sample - centre_sample_} * sin_;
  std::int64_t along_sample = std::int64_t{first_sample - centre_sample_} * cos_ - dl * sin_;
  const auto width = static_cast<std::size_t>(area_.samples);
  const std::int64_t last_usable = std::min<std::int64_t>(area_.last_sample(), screen_samples - 1);
  for (std::uint8_t& level : out) {
    const int l = centre_line_ + static_cast<int>(along_line / kOne);
    const int s = centre_sample_ + static_cast<int>(along_sample / kOne);
    if (l >= area_.first_line && l <= area_.last_line() && s >= area_.first_sample &&
        s <= last_usable)
      level = source[static_cast<std::size_t>(l - area_.first_line) * width +
                     static_cast<std::size_t>(s - area_.first_sample)];
    along_line += sin_;
    along_sample += cos_;
  }
}

}  // namespace vx
