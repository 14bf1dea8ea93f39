#include "analysis/scale_limits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>

namespace vx {

namespace {

// The three first places of a run of values, in the order before gives; a
// value that does not beat the third place (the common case) costs one
// comparison.
template <typename Before, typename T = std::int32_t>
class ThreePlaces {
 public:
  void take(T v) {
    if (held_ == places_.size()) return take_among_three(v);
    std::size_t at = held_;
    while (at > 0 && before_(v, places_[at - 1])) {
      places_[at] = places_[at - 1];
      --at;
    }
    places_[at] = v;
    ++held_;
  }
  // Whether v would take a place, once three values are held.
  [[nodiscard]] bool beats_third(T v) const { return before_(v, places_[2]); }
  // The third place, the first for fewer than three values, 0 for none.
  [[nodiscard]] T third() const {
    if (held_ == 0) return 0;
    return held_ == 3 ? places_[2] : places_[0];
  }

 private:
  void take_among_three(T v) {
    if (!beats_third(v)) return;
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

  std::array<T, 3> places_{};
  std::size_t held_ = 0;
  Before before_;
};

// The three first places of each of kLanes interleaved runs of values, kept
// with minima and maxima and no branch, so that the compiler works every lane
// of a row in one step. The places of all lanes hold the places of the whole.
inline constexpr std::size_t kLanes = 8;

struct Larger {
  using Before = std::greater<>;
  static constexpr std::int32_t kNone = std::numeric_limits<std::int32_t>::min();
  static std::int32_t better(std::int32_t a, std::int32_t b) { return std::max(a, b); }
  static std::int32_t worse(std::int32_t a, std::int32_t b) { return std::min(a, b); }
};

struct Smaller {
  using Before = std::less<>;
  static constexpr std::int32_t kNone = std::numeric_limits<std::int32_t>::max();
  static std::int32_t better(std::int32_t a, std::int32_t b) { return std::min(a, b); }
  static std::int32_t worse(std::int32_t a, std::int32_t b) { return std::max(a, b); }
};

template <typename Order>
class LanePlaces {
 public:
  void take(std::span<const std::int32_t, kLanes> row) {
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
      std::int32_t v = row[lane];
      for (auto& place : places_) {
        std::int32_t kept = Order::better(place[lane], v);
        v = Order::worse(place[lane], v);
        place[lane] = kept;
      }
    }
  }
  // The third place of the values taken (at least three) and the rest.
  [[nodiscard]] std::int32_t third(std::span<const std::int32_t> rest) const {
    ThreePlaces<typename Order::Before> places;
    for (const auto& place : places_)
      for (std::int32_t v : place) places.take(v);
    for (std::int32_t v : rest) places.take(v);
    return places.third();
  }

 private:
  // Lanes that saw fewer than three values keep kNone, which never wins a
  // place from a value.
  std::array<std::array<std::int32_t, kLanes>, 3> places_ = [] {
    std::array<std::array<std::int32_t, kLanes>, 3> none{};
    for (auto& place : none) place.fill(Order::kNone);
    return none;
  }();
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
  if (values.size() < kLanes) return {scale_minimum(values), scale_maximum(values)};
  LanePlaces<Smaller> lowest;
  LanePlaces<Larger> highest;
  std::size_t at = 0;
  for (; values.size() - at >= kLanes; at += kLanes) {
    std::span<const std::int32_t, kLanes> row(values.data() + at, kLanes);
    lowest.take(row);
    highest.take(row);
  }
  std::span<const std::int32_t> rest = values.subspan(at);
  return {lowest.third(rest), highest.third(rest)};
}

RealScaleLimits scale_limits(std::span<const double> values) {
  ThreePlaces<std::less<>, double> lowest;
  ThreePlaces<std::greater<>, double> highest;
  for (double v : values) {
    if (!std::isfinite(v)) continue;
    lowest.take(v);
    highest.take(v);
  }
  return {lowest.third(), highest.third()};
}

}  // namespace vx
