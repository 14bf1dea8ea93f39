#pragma once
// The palette records the palette commands work on, and the operations other
// commands use. The palette in force and the mode default palette are held by
// the display device.

#include <cstdint>
#include <vector>

#include "platform/host.h"

namespace vx {

class Device;

struct Palettes {
  PaletteColours table{};  // working record: built, loaded, saved and cycled from
};

// PS n: builds table n in the palette table and loads it. PS 1 loads a grey
// ramp over all levels (on "ati1024" it becomes the palette table as well).
// Numbers outside 0 … 11 do nothing.
void choose_pseudo_colour(Device& device, Palettes& palettes, int number);

// Entry k of the first `colours` entries goes to colours - 1 - k: the picture
// turns into its negative (NEGATIVE, blinking, the editor's reversal).
void reverse_palette(PaletteColours& palette, int colours);

// Levels of one line of the palette bar showing n colours of the device.
[[nodiscard]] std::vector<std::uint8_t> palette_bar_line(const Device& device, int n);
[[nodiscard]] int palette_bar_first_line(const Device& device);
// The bar over the bottom tenth of the screen, and its erasure to level 0.
void draw_palette_bar(Device& device, int n);
void erase_palette_bar(Device& device);
// The bar with the editing marker under colour `colour` (1 … n).
void draw_palette_bar_with_marker(Device& device, int n, int colour);

}  // namespace vx
