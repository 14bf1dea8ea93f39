#include "analysis/scale_limits.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>

namespace vx {

namespace {

// One pass keeping the three first places; a value that does not beat the
// third place (the common case) costs one comparison.
template <typename Before>
std::int32_t third_in_order(std::span<const std::int32_t> values, Before before) {
  std::array<std::int32_t, 3> places{};
  std::size_t held = 0;
  for (std::int32_t v : values) {
    if (held == places.size() && !before(v, places[2])) continue;
    std::size_t at = std::min(held, places.size() - 1);
    while (at > 0 && before(v, places[at - 1])) {
      places[at] = places[at - 1];
      --at;
    }
    places[at] = v;
    held = std::min(held + 1, places.size());
  }
  if (held == 0) return 0;
  return held == 3 ? places[2] : places[0];
}

}  // namespace

std::int32_t scale_maximum(std::span<const std::int32_t> values) {
  return third_in_order(values, std::greater<>());
}

std::int32_t scale_minimum(std::span<const std::int32_t> values) {
  return third_in_order(values, std::less<>());
}

}  // namespace vx
