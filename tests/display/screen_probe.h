#pragma once
// Looks at what a device holds: the lit pixels and their bounds.

#include <algorithm>
#include <ostream>
#include <set>
#include <utility>

#include "display/device.h"

namespace vx::testing {

using Pixel = std::pair<int, int>;  // line, sample

inline std::set<Pixel> lit_pixels(const Device& device) {
  std::set<Pixel> lit;
  for (int line = 1; line <= device.lines(); ++line)
    for (int sample = 1; sample <= device.samples(); ++sample)
      if (device.read_pixel(line, sample) != 0) lit.insert({line, sample});
  return lit;
}

struct Bounds {
  int first_line = 0, last_line = 0, first_sample = 0, last_sample = 0;
  friend bool operator==(const Bounds&, const Bounds&) = default;
  friend void PrintTo(const Bounds& b, std::ostream* os) {
    *os << "lines " << b.first_line << ".." << b.last_line << ", samples " << b.first_sample << ".."
        << b.last_sample;
  }
};

// The smallest rectangle holding every lit pixel (all zero when none is lit).
inline Bounds lit_bounds(const Device& device) {
  std::set<Pixel> lit = lit_pixels(device);
  if (lit.empty()) return {};
  Bounds b{lit.begin()->first, lit.rbegin()->first, lit.begin()->second, lit.begin()->second};
  for (const Pixel& p : lit) {
    b.first_sample = std::min(b.first_sample, p.second);
    b.last_sample = std::max(b.last_sample, p.second);
  }
  return b;
}

}  // namespace vx::testing
