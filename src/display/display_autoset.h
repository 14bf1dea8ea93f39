#pragma once
// DISPLAY AUTOSET: DN limits from the stored or a sampled histogram.

#include <cstdint>
#include <string>

namespace vx {

struct Program;

// Sets DN low and high from the stored or a sampled histogram of the 8-bit
// image and shows them. False after a read error (already shown).
bool autoset_dn_limits(Program& p, int percent);
// The same for an image of real samples, from the values of every tenth
// sample of every tenth line.
bool autoset_real_limits(Program& p, int percent);
// The same for 16- and 32-bit integer images: the limits are the sampled
// values at those ranks, as whole numbers that keep them in.
bool autoset_wide_dn_limits(Program& p, int percent);
// "DN low : ...   DN high : ..." of integer and of real limits.
[[nodiscard]] std::string dn_limits_text(std::int64_t low, std::int64_t high);
[[nodiscard]] std::string real_limits_text(double low, double high);

}  // namespace vx
