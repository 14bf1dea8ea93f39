/*
 * Rotates sample rows; the slant shifts each row by its index through a scratch row, since
 * rotate_copy needs ranges that don't overlap.
 */
#include "processing/cyclic_shift.h"

#include <algorithm>
#include <vector>

namespace vx {

void shift_cyclic(std::span<const std::uint8_t> from, std::span<std::uint8_t> to, long long shift) {
  const auto n = static_cast<long long>(from.size());
  if (n == 0) return;
  // C++ remainders keep the dividend's sign, hence the added n: n 5, shift 2 gives -2, then 3, so
  // from[3] lands in to[0].
  const auto split = static_cast<long>(((-shift) % n + n) % n);
  std::rotate_copy(from.begin(), from.begin() + split, from.end(), to.begin());
}

bool slant_area(AreaLines& area, int rows, int samples, bool left) {
  if (samples <= 0) return true;
  std::vector<std::uint8_t> line(static_cast<std::size_t>(samples));
  std::vector<std::uint8_t> shifted(line.size());
  return for_each_row(area, rows, line, [&](int row, std::span<std::uint8_t> levels) {
    shift_cyclic(levels, shifted, left ? -row : row);
    std::copy(shifted.begin(), shifted.end(), levels.begin());
  });
}

}  // namespace vx
