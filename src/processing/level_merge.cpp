/*
 * Turns two scales into percentage weights and merges lines of levels by them. The constructor
 * works out all 65536 level pairs, so merge only looks results up.
 */
#include "processing/level_merge.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vx {

namespace {

int weight_of(float scale) {
  const double weight = std::trunc(static_cast<double>(scale) * 100.0 + 0.5);
  // NaN has to be caught and the range cut before the conversion, which is undefined for values an
  // int cannot hold.
  if (std::isnan(weight)) return 0;
  return static_cast<int>(std::clamp(weight, double{INT16_MIN}, double{INT16_MAX}));
}

}  // namespace

MergeWeights merge_weights(float first_scale, float second_scale) {
  MergeWeights w{weight_of(first_scale), weight_of(second_scale)};
  if (w.first == 0 && w.second == 0) return {50, 50};
  // Scales of 0 and 0.3 give 70 and 30.
  if (w.first == 0 && w.second > 0 && w.second < 100) {
    w.first = 100 - w.second;
  } else if (w.second == 0 && w.first > 0 && w.first < 100) {
    w.second = 100 - w.first;
  }
  return w;
}

LevelMerge::LevelMerge(MergeWeights weights, int colours) : results_(256 * 256) {
  const std::int32_t highest = std::max(colours - 1, 0);
  for (std::int32_t u = 0; u < 256; ++u)
    for (std::int32_t v = 0; v < 256; ++v) {
      // Zero is tested first, so a lone level passes unweighted. Weights 80 and 80 turn 200 and
      // 100 into 240, which the clamp then limits.
      std::int32_t level = v == 0 ? u : u == 0 ? v : (u * weights.first + v * weights.second) / 100;
      results_[static_cast<std::size_t>(u * 256 + v)] =
          static_cast<std::uint8_t>(std::clamp(level, 0, highest));
    }
}

void LevelMerge::merge(std::span<const std::uint8_t> first, std::span<const std::uint8_t> second,
                       std::span<std::uint8_t> out) const {
  for (std::size_t x = 0; x < out.size(); ++x)
    out[x] = results_[std::size_t{first[x]} << 8 | second[x]];
}

}  // namespace vx
