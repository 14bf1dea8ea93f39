#pragma once
// Strings in the built-in stroke font, at any size and angle.

#include <cstdint>
#include <string_view>

namespace vx {

class Device;

// First glyph origin at (line, sample); stops at the right edge of the screen.
void draw_string(Device& device, std::string_view text, int line, int sample, int size,
                 double angle_degrees, std::uint8_t level);
// Sum over the characters of size * (advance - 50) / 100, each term truncated.
[[nodiscard]] int measure_string(std::string_view text, int size);
// The screen lines a text of that size on that base line may cover.
struct TextLines {
  int first = 0;
  int last = 0;
};
[[nodiscard]] TextLines text_lines_at(int line, int size);
// Fills the text lines at line from sample over width samples.
void erase_text_area(Device& device, int line, int sample, int size, int width, std::uint8_t level);

}  // namespace vx
