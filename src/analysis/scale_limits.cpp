#include "analysis/scale_limits.h"

#include <algorithm>
#include <array>
#include <functional>

namespace vx {

namespace {

template <typename Before>
std::int32_t third_in_order(std::span<const std::int32_t> values, Before before) {
  std::array<std::int32_t, 3> places{};
  auto end =
      std::partial_sort_copy(values.begin(), values.end(), places.begin(), places.end(), before);
  auto held = end - places.begin();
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
