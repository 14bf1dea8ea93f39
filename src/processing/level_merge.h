#pragma once
// MERGE's arithmetic: two lines of levels combined pixel by pixel with
// percentage weights, level 0 counting as an empty pixel.

#include <cstdint>
#include <span>
#include <vector>

namespace vx {

struct MergeWeights {
  int first = 50;  // percent
  int second = 50;
};

// From the scales written after the sources (0 when none): each scale times
// 100, rounded; both 0 make 50 and 50, one 0 with the other between 0 and 100
// makes the two add up to 100. Nothing else limits them (80 and 80 is
// allowed); weights beyond a 16-bit number are cut there.
[[nodiscard]] MergeWeights merge_weights(float first_scale, float second_scale);

// out[x] = second[x] == 0 ? first[x] : first[x] == 0 ? second[x]
//        : (first[x] * w1 + second[x] * w2) / 100, kept within 0 ... colours - 1.
// Every result is worked out once, so a line costs a lookup a pixel.
class LevelMerge {
 public:
  LevelMerge(MergeWeights weights, int colours);
  // All three spans have the same size.
  void merge(std::span<const std::uint8_t> first, std::span<const std::uint8_t> second,
             std::span<std::uint8_t> out) const;

 private:
  std::vector<std::uint8_t> results_;  // at first * 256 + second
};

}  // namespace vx
