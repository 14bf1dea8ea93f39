#pragma once
// DN to display level: a linear stretch between DN low and DN high with a
// whole-number factor, a plain shift for 8-bit images shown at full range,
// and a shift for packed 1- and 4-bit samples.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>

namespace vx {

// DN limits reach from the least signed 32-bit value to one past the greatest
// unsigned one, so that every sample of every image can stand below DN high.
inline constexpr std::int64_t kDnLimitLeast = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int64_t kDnLimitGreatest =
    std::int64_t{std::numeric_limits<std::uint32_t>::max()} + 1;

// A limit as given (SET, BROWSE, AUTOSET), held to that range.
[[nodiscard]] constexpr std::int64_t held_dn_limit(std::int64_t limit) {
  return std::clamp(limit, kDnLimitLeast, kDnLimitGreatest);
}

struct LevelMapping {
  int sample_bits = 8;
  std::int64_t dn_low = 0;
  std::int64_t dn_high = 255;
  int shift = 0;            // right shift (left when negative) of the plain cases
  bool full_range = false;  // 8-bit image with limits 0 and 255: shift only
  bool expand = false;      // fewer DN than levels: multiply, else divide
  std::int64_t factor = 1;
  // Real samples: the limits as real numbers, spread evenly over the colours.
  bool real = false;
  double real_low = 0.0;
  double real_high = 1.0;
  int colours = 256;
};

[[nodiscard]] LevelMapping make_level_mapping(int sample_bits, std::int64_t dn_low,
                                              std::int64_t dn_high, int colours);

// Real samples between real limits: level floor((v - low) / (high - low) x
// colours), held to the levels there are; NaN shows as level 0.
[[nodiscard]] LevelMapping make_real_level_mapping(double low, double high, int colours);

// Levels shown as they are, as an image buffer holds them.
[[nodiscard]] LevelMapping levels_unchanged();

// Level of one sample; values of 16 and 32 bits are clipped to the limits
// before anything is narrowed.
[[nodiscard]] std::uint8_t map_sample(const LevelMapping& mapping, std::int64_t value);

// levels[i] = level of samples[i * subsample] for every level asked for; the
// caller sizes samples to hold (levels.size() - 1) * subsample + 1 entries.
void map_bytes(const LevelMapping& mapping, std::span<const std::uint8_t> samples, int subsample,
               std::span<std::uint8_t> levels);
void map_values(const LevelMapping& mapping, std::span<const std::int32_t> values, int subsample,
                std::span<std::uint8_t> levels);
// Values read as reals: real samples by the real mapping, whole ones (unsigned
// 32-bit samples, which the 32-bit numbers cannot hold) by the DN mapping, a
// NaN (no data) at its lowest level.
void map_reals(const LevelMapping& mapping, std::span<const double> values, int subsample,
               std::span<std::uint8_t> levels);
[[nodiscard]] std::uint8_t map_real(const LevelMapping& mapping, double value);

// Repeats each of the first levels.size() / zoom levels zoom times, in place,
// working from the end so the copy never overwrites what it still needs.
void zoom_levels(std::span<std::uint8_t> levels, int zoom);

}  // namespace vx
