/*
 * Turns sample values into display levels. The make_ functions fix the scale once, and the map_
 * functions apply it to each sample without changing it. Whole numbers go through map_sample(),
 * except bytes that need no change, and reals through map_real(), which hands them on to
 * map_sample() when the mapping is not a real one. Zooming then works on finished levels.
 */
#include "display/level_mapping.h"

#include <algorithm>
#include <cmath>

namespace vx {

namespace {

// Gives the exponent of the nearest power of two, and 0 when crossed limits make the ratio zero or
// negative.
int rounded_log2(double x) {
  if (x <= 0.0) return 0;
  return static_cast<int>(std::lround(std::log2(x)));
}

std::uint8_t shifted(const LevelMapping& m, std::uint32_t sample) {
  // Shifting by a negative count is undefined, hence the two branches: a 4-bit 15 on 256 colours
  // has shift -4 and becomes 240.
  std::uint32_t level = m.shift >= 0 ? sample >> m.shift : sample << -m.shift;
  return static_cast<std::uint8_t>(level & 0xFF);
}

}  // namespace

LevelMapping make_level_mapping(int sample_bits, std::int64_t dn_low, std::int64_t dn_high,
                                int colours) {
  LevelMapping m;
  m.sample_bits = sample_bits;
  m.dn_low = dn_low;
  m.dn_high = dn_high;
  if (colours < 2) colours = 2;
  if (sample_bits < 8) {
    m.shift = sample_bits - rounded_log2(colours);
    return m;
  }
  std::int64_t span = dn_high - dn_low;
  // From 8 bits up, map_sample() uses this shift only at full range: 256 DN on 16 colours give 4,
  // so DN 200 becomes level 12.
  m.shift = rounded_log2(static_cast<double>(span + 1) / colours);
  m.full_range = sample_bits == 8 && dn_low == 0 && dn_high == 255;
  // Limits that touch or cross leave one DN: everything shows as level 0.
  if (span < 1) span = 1;
  float r = static_cast<float>(span) / static_cast<float>(colours);
  m.expand = r < 1.0f;
  // The multiplier is rounded down and the divisor up to keep levels below colours. On 256 colours
  // a span of 100 gives factor 2 and a greatest level of 198; a span of 1000 gives factor 4 and
  // 249.
  m.factor = m.expand ? static_cast<std::int64_t>(1.0f / r) : static_cast<std::int64_t>(r + 1.0f);
  if (m.factor < 1) m.factor = 1;
  return m;
}

LevelMapping make_real_level_mapping(double low, double high, int colours) {
  LevelMapping m;
  m.real = true;
  m.real_low = low;
  m.real_high = high;
  m.colours = colours < 2 ? 2 : colours;
  return m;
}

std::uint8_t map_real(const LevelMapping& m, double value) {
  if (std::isnan(value)) return 0;
  if (!m.real) {
    // Whole values of any image lie well inside this range.
    constexpr double kFar = 0x1p62;
    // Clamped first because converting an out-of-range double to an integer is undefined; the
    // fraction is then dropped towards zero.
    return map_sample(m, static_cast<std::int64_t>(std::clamp(value, -kFar, kFar)));
  }
  const double width = m.real_high - m.real_low;
  // Limits that touch or cross: everything above them is the top level.
  if (!(width > 0.0)) return value > m.real_low ? static_cast<std::uint8_t>(m.colours - 1) : 0;
  const double level = std::floor((value - m.real_low) / width * m.colours);
  // The negated test also catches NaN, as from an infinite value over an infinite width. Between 0
  // and 10 on 256 colours, 5 gives 128 and 10 is held to 255.
  if (!(level >= 0.0)) return 0;
  return static_cast<std::uint8_t>(std::min(level, static_cast<double>(m.colours - 1)));
}

LevelMapping levels_unchanged() {
  LevelMapping m;
  m.full_range = true;
  return m;
}

std::uint8_t map_sample(const LevelMapping& m, std::int64_t value) {
  if (m.sample_bits < 8) return shifted(m, static_cast<std::uint32_t>(value) & 0xFF);
  if (m.full_range) return shifted(m, static_cast<std::uint32_t>(value) & 0xFF);
  std::int64_t v = value;
  if (v >= m.dn_high) {
    // DN high itself is left out, so offsets end at span - 1, as the factor expects.
    v = m.dn_high - 1;
  } else if (v <= m.dn_low) {
    v = m.dn_low;
  }
  if (v < m.dn_low) v = m.dn_low;  // crossed limits: one DN, level 0
  std::int64_t offset = v - m.dn_low;
  if (m.expand) return static_cast<std::uint8_t>((offset * m.factor) % 256);
  return static_cast<std::uint8_t>(offset / m.factor);
}

namespace {

// levels[i] = map(values[i * subsample]).
template <typename T, typename Map>
void map_every(std::span<const T> values, int subsample, std::span<std::uint8_t> levels, Map map) {
  std::size_t step = subsample < 1 ? 1 : static_cast<std::size_t>(subsample);
  std::size_t j = 0;
  for (std::uint8_t& level : levels) {
    level = map(values[j]);
    j += step;
  }
}

}  // namespace

void map_bytes(const LevelMapping& m, std::span<const std::uint8_t> samples, int subsample,
               std::span<std::uint8_t> levels) {
  if (m.full_range && m.shift == 0) {
    map_every(samples, subsample, levels, [](std::uint8_t sample) { return sample; });
    return;
  }
  map_every(samples, subsample, levels,
            [&m](std::uint8_t sample) { return map_sample(m, sample); });
}

void map_values(const LevelMapping& m, std::span<const std::int32_t> values, int subsample,
                std::span<std::uint8_t> levels) {
  map_every(values, subsample, levels, [&m](std::int32_t value) { return map_sample(m, value); });
}

void map_reals(const LevelMapping& m, std::span<const double> values, int subsample,
               std::span<std::uint8_t> levels) {
  map_every(values, subsample, levels, [&m](double value) { return map_real(m, value); });
}

void zoom_levels(std::span<std::uint8_t> levels, int zoom) {
  if (zoom <= 1) return;
  std::size_t z = static_cast<std::size_t>(zoom);
  std::size_t count = levels.size() / z;
  // Entries past count * zoom keep their old values: 8 levels at zoom 3 repeat the first 2 and
  // leave the last 2 alone.
  for (std::size_t i = count; i-- > 0;) {
    std::uint8_t level = levels[i];
    for (std::size_t k = 0; k < z; ++k) levels[i * z + k] = level;
  }
}

}  // namespace vx
