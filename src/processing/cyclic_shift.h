#pragma once
// Rows shifted cyclically, as SLANT and the TORVEK filter lean them.

#include <cstdint>
#include <span>

#include "processing/area_lines.h"

namespace vx {

// to[x] = from[(x - shift) mod n] with a true modulo: a positive shift moves
// the levels right, what leaves one end re-enters at the other.
void shift_cyclic(std::span<const std::uint8_t> from, std::span<std::uint8_t> to, long long shift);

// SLANT: row r of the area moves r samples right (or left).
bool slant_area(AreaLines& area, int rows, int samples, bool left);

}  // namespace vx
