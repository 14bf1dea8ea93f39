#include "analysis/scale_limits.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>

namespace vx {

namespace {

// The three first places of a run of values, in the order before gives; a
// value that does not beat the third place (the common case) costs one
// comparison.
template <typename Before>
class ThreePlaces {
 public:
  void take(std::int32_t v) {
    if (held_ == places_.size()) return take_among_three(v);
    std::size_t at = held_;
    while (at > 0 && before_(v, places_[at - 1])) {
      places_[at] = places_[at - 1];
      --at;
    }
    places_[at] = v;
    ++held_;
  }
  // The third place, the first for fewer than three values, 0 for none.
  [[nodiscard]] std::int32_t third() const {
    if (held_ == 0) return 0;
    return held_ == 3 ? places_[2] : places_[0];
  }

 private:
  void take_among_three(std::int32_t v) {
    if (!before_(v, places_[2])) return;
    if (!before_(v, places_[1])) {
      places_[2] = v;
      return;
    }
    places_[2] = places_[1];
    if (!before_(v, places_[0])) {
      places_[1] = v;
      return;
    }
    places_[1] = places_[0];
    places_[0] = v;
  }

  std::array<std::int32_t, 3> places_{};
  std::size_t held_ = 0;
  Before before_;
};

template <typename Before>
std::int32_t third_in_order(std::span<const std::int32_t> values) {
  ThreePlaces<Before> places;
  for (std::int32_t v : values) places.take(v);
  return places.third();
}

}  // namespace

std::int32_t scale_maximum(std::span<const std::int32_t> values) {
  return third_in_order<std::greater<>>(values);
}

std::int32_t scale_minimum(std::span<const std::int32_t> values) {
  return third_in_order<std::less<>>(values);
}

ScaleLimits scale_limits(std::span<const std::int32_t> values) {
  ThreePlaces<std::less<>> lowest;
  ThreePlaces<std::greater<>> highest;
  for (std::int32_t v : values) {
    lowest.take(v);
    highest.take(v);
  }
  return {lowest.third(), highest.third()};
}

}  // namespace vx
