/*
 * Builds tables that give a new level for each of the 256 old ones, and applies them in place.
 * Each builder hands its formula to table_of, which clamps the results to the colours available.
 */
#include "processing/level_table.h"

#include <algorithm>
#include <cmath>

namespace vx {

namespace {

std::uint8_t clamped(long long value, int colours) {
  // colours must be at least 1, or the bounds of the clamp would cross.
  return static_cast<std::uint8_t>(std::clamp<long long>(value, 0, colours - 1));
}

template <typename Entry>
LevelTable table_of(int colours, Entry entry) {
  LevelTable table{};
  for (int v = 0; v < 256; ++v) table[static_cast<std::size_t>(v)] = clamped(entry(v), colours);
  return table;
}

}  // namespace

LevelTable logarithm_table(int gain, int colours) {
  return table_of(colours, [gain](int v) {
    // Gain 40 turns level 255 into 5545 * 40, rounded to 222.
    const auto scaled = static_cast<std::int32_t>(std::log(v + 1.0) * 1000.0);
    return (std::int64_t{scaled} * gain + 500) / 1000;
  });
}

LevelTable power_table(double exponent, int colours) {
  const double n = colours;
  return table_of(colours, [&](int v) -> long long {
    // With exponent 2 and 256 colours, level 128 becomes 64. The negated test below also catches
    // NaN.
    const double level = std::pow(v / n, exponent) * n + 0.5;
    // 0 to a negative power is infinite; out-of-range results clamp first.
    if (!(level >= 0.0)) return 0;
    return static_cast<long long>(std::min(level, n));
  });
}

LevelTable stair_table(int steps, int colours) {
  // 256 colours in 8 steps give 32, so level 100 becomes 96. The outer minimum prevents a division
  // by 0 when steps exceed colours.
  const int step = std::max(colours / std::max(steps, 2), 1);
  return table_of(colours, [step](int v) { return v / step * step; });
}

LevelTable shift_table(int amount, int colours) {
  return table_of(colours, [amount](int v) { return static_cast<long long>(v) + amount; });
}

LevelTable mask_table(int threshold, bool below_or_at, int replacement, int colours) {
  const std::uint8_t with = clamped(replacement, colours);
  return table_of(colours, [&](int v) {
    const bool masked = below_or_at ? v <= threshold : v >= threshold;
    return masked ? with : v;
  });
}

int brightness_step(bool given, int amount, int colours) {
  // Without a positive amount, 256 colours give 26.
  return given && amount > 0 ? amount : (colours + 5) / 10;
}

void apply_level_table(const LevelTable& table, std::span<std::uint8_t> levels) {
  for (std::uint8_t& level : levels) level = table[level];
}

}  // namespace vx
