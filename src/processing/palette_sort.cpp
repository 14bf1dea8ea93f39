#include "processing/palette_sort.h"

#include <algorithm>
#include <cstdint>

namespace vx {

namespace {

std::int32_t class_base(const Rgb& e, int half) {
  const int c0 = e.red, c1 = e.green, c2 = e.blue;
  if (c0 == c1 && c1 == c2) return 2700000;
  if (c0 > c1 && c0 > c2) {
    if (c1 < half && c2 < half) return 1800000;
    return c1 < half ? 2100000 : 2400000;
  }
  if (c1 > c0 && c1 > c2) {
    if (c0 < half && c2 < half) return 900000;
    return c0 < half ? 1200000 : 1500000;
  }
  if (c0 < half && c1 < half) return 0;
  return c0 < half ? 300000 : 600000;
}

std::int32_t sort_key(const Rgb& e, int half) {
  return class_base(e, half) + e.red + e.green + e.blue;
}

}  // namespace

void sort_palette(PaletteColours& palette, int colours) {
  const int n = std::clamp(colours, 0, static_cast<int>(palette.size()));
  const int half = n / 2;
  // A stable sort swaps neighbours only when the second key is smaller, as
  // a bubble sort would.
  std::stable_sort(palette.begin(), palette.begin() + n, [half](const Rgb& a, const Rgb& b) {
    return sort_key(a, half) < sort_key(b, half);
  });
}

}  // namespace vx
