#pragma once
// A rectangle of lines and samples counted from 1, in an image or on the
// screen. A window that holds a displayed picture also carries its zoom and
// subsample, so the commands working on it know each pixel's scale.

#include <algorithm>
#include <cstdint>

namespace vx {

struct ImageWindow {
  std::int32_t first_line = 1;
  std::int32_t first_sample = 1;
  std::int32_t lines = 0;
  std::int32_t samples = 0;
  std::int32_t subsample = 1;
  std::int32_t zoom = 1;

  // All of a picture of that size, unscaled.
  [[nodiscard]] static constexpr ImageWindow whole(std::int32_t lines, std::int32_t samples) {
    return {1, 1, lines, samples, 1, 1};
  }

  [[nodiscard]] constexpr std::int64_t last_line() const {
    return std::int64_t{first_line} + lines - 1;
  }
  [[nodiscard]] constexpr std::int64_t last_sample() const {
    return std::int64_t{first_sample} + samples - 1;
  }
  [[nodiscard]] constexpr bool empty() const { return lines < 1 || samples < 1; }
  [[nodiscard]] constexpr bool contains(std::int64_t line, std::int64_t sample) const {
    return line >= first_line && line <= last_line() && sample >= first_sample &&
           sample <= last_sample();
  }

  // The part inside lines 1 to `lines` and samples 1 to `samples` (a screen,
  // an image); lines or samples 0 when nothing is. Zoom and subsample stay.
  [[nodiscard]] constexpr ImageWindow clipped_to(std::int32_t limit_lines,
                                                 std::int32_t limit_samples) const {
    ImageWindow w = *this;
    clip(w.first_line, w.lines, limit_lines);
    clip(w.first_sample, w.samples, limit_samples);
    return w;
  }

  friend bool operator==(const ImageWindow&, const ImageWindow&) = default;

 private:
  static constexpr void clip(std::int32_t& first, std::int32_t& count, std::int32_t limit) {
    const std::int64_t last = std::min(std::int64_t{first} + count - 1, std::int64_t{limit});
    first = std::max(first, 1);
    count = static_cast<std::int32_t>(std::max<std::int64_t>(last - first + 1, 0));
  }
};

}  // namespace vx
