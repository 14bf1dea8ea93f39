#pragma once
// The window's text console font: 8 x 8 cells, one byte per row, the leftmost
// pixel in the top bit.

#include <array>
#include <cstdint>

namespace vx {

using Glyph = std::array<std::uint8_t, 8>;

// The glyph of a printable ASCII character; others show as '?'.
[[nodiscard]] const Glyph& console_glyph(char c);

}  // namespace vx
