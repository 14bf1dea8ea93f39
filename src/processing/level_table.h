#pragma once
// Level tables: one output level for each of the 256 input levels. The point
// operations and the level mappings of ENHANCE are all built on them.

#include <array>
#include <cstdint>
#include <span>

namespace vx {

using LevelTable = std::array<std::uint8_t, 256>;

// Entries are clamped to 0 … colours - 1.
[[nodiscard]] LevelTable logarithm_table(int gain, int colours);
[[nodiscard]] LevelTable power_table(double exponent, int colours);
// Steps of 1 or less count as 2; a step wider than a level keeps the levels.
[[nodiscard]] LevelTable stair_table(int steps, int colours);
// Adds `amount` (negative darkens), clamped to the levels.
[[nodiscard]] LevelTable shift_table(int amount, int colours);
// Levels at or below (below_or_at) or at or above the threshold become
// `replacement`, clamped to the levels.
[[nodiscard]] LevelTable mask_table(int threshold, bool below_or_at, int replacement, int colours);

// BRIGHTEN and DARKEN: a missing, zero or negative amount gives a tenth of
// the levels, rounded: 2 for 16 levels, 26 for 256.
[[nodiscard]] int brightness_step(bool given, int amount, int colours);

void apply_level_table(const LevelTable& table, std::span<std::uint8_t> levels);

}  // namespace vx
