// Straight lines with an error accumulator, end points included.

#include <algorithm>
#include <cstdlib>

#include "display/device.h"

namespace vx {

namespace {

__extension__ using Wide = __int128;

}  // namespace

// Steps the longer axis one pixel at a time from the first point to the
// second; the accumulator gathers the shorter extent and moves the other
// coordinate one step each time it exceeds the longer one. After step i the
// other coordinate has moved ((i + 1) * shorter - 1) / longer times, which lets
// the loop visit only the steps that fall on the screen.
void Device::draw_line(int line1, int sample1, int line2, int sample2, std::uint8_t level) {
  const long long dl = static_cast<long long>(line2) - line1;
  const long long ds = static_cast<long long>(sample2) - sample1;
  const bool steep = std::llabs(ds) < std::llabs(dl);
  const long long major_start = steep ? line1 : sample1;
  const long long minor_start = steep ? sample1 : line1;
  const long long major_delta = steep ? dl : ds;
  const long long minor_delta = steep ? ds : dl;
  const long long longer = std::llabs(major_delta);
  const long long shorter = std::llabs(minor_delta);
  const long long major_step = major_delta < 0 ? -1 : 1;
  const long long minor_step = minor_delta < 0 ? -1 : 1;
  const long long extent = steep ? lines_ : samples_;

  long long first_step = major_step > 0 ? 1 - major_start : major_start - extent;
  long long last_step = major_step > 0 ? extent - major_start : major_start - 1;
  first_step = std::max(first_step, 0LL);
  last_step = std::min(last_step, longer);
  for (long long i = first_step; i <= last_step; ++i) {
    long long moves = 0;
    if (shorter > 0) moves = static_cast<long long>((Wide{i + 1} * shorter - 1) / longer);
    auto major = static_cast<int>(major_start + major_step * i);
    auto minor = static_cast<int>(minor_start + minor_step * moves);
    if (steep) {
      write_pixel(major, minor, level);
    } else {
      write_pixel(minor, major, level);
    }
  }
}

}  // namespace vx
