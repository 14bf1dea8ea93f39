/*
 * Loads the built-in colour tables into the display and draws the bar of sample colours at the
 * bottom of the screen. A chosen table is kept in the shared palette record and sent to the device
 * from there; the grey ramp of display types other than kAti1024Type skips the record. The bar is
 * one line of levels repeated downwards, and the marker is drawn after it so that the bar does not
 * cover it.
 */
#include "palette/palettes.h"

#include <algorithm>

#include "display/device.h"
#include "display/grey_ramp.h"
#include "palette/pseudo_colour.h"

namespace vx {

namespace {

constexpr int kAti1024Type = 14;

void fill_bar(Device& device, const std::vector<std::uint8_t>& line) {
  for (int l = palette_bar_first_line(device); l <= device.lines(); ++l)
    device.write_run(line, l, 1);
}

}  // namespace

void reverse_palette(PaletteColours& palette, int colours) {
  const auto n = static_cast<long>(std::clamp(colours, 0, static_cast<int>(palette.size())));
  std::reverse(palette.begin(), palette.begin() + n);
}

void choose_pseudo_colour(Device& device, Palettes& palettes, int number) {
  if (number < 0 || number >= kPseudoColourTableCount) return;
  if (number != kGreyScaleTable) {
    palettes.table = pseudo_colour_table(number, device.colours(), palettes.table);
    device.load_palette(palettes.table);
  } else if (device.type() == kAti1024Type) {
    palettes.table = grey_levels();
    device.load_palette(palettes.table);
  } else {
    device.load_palette(grey_ramp(device.palette_in_force(), device.colours(),
                                  ramp_limits(0, device.colours() - 1, device.colours())));
  }
}

std::vector<std::uint8_t> palette_bar_line(const Device& device, int n) {
  const int colours = std::max(1, device.colours());
  n = std::clamp(n, 1, colours);
  std::vector<std::uint8_t> line(static_cast<std::size_t>(std::max(0, device.samples())), 0);
  // With 640 samples, 256 colours and n = 16, each run is 40 samples and run 3 has level 48.
  // Samples left over by the division stay at level 0 on the right.
  const auto run = static_cast<std::size_t>(device.samples() / n);
  for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k)
    std::fill_n(line.begin() + static_cast<long>(k * run), run,
                static_cast<std::uint8_t>(static_cast<std::size_t>(colours / n) * k));
  return line;
}

int palette_bar_first_line(const Device& device) { return device.lines() - device.lines() / 10; }

void draw_palette_bar(Device& device, int n) { fill_bar(device, palette_bar_line(device, n)); }

void erase_palette_bar(Device& device) {
  fill_bar(device,
           std::vector<std::uint8_t>(static_cast<std::size_t>(std::max(0, device.samples())), 0));
}

void draw_palette_bar_with_marker(Device& device, int n, int colour) {
  // The same clamping as in palette_bar_line, so that `cell` matches the runs drawn. With 640
  // samples, n = 16 and colour 3, the marker starts at 120 - 4 - 20 = 96, in the middle of the
  // third cell.
  n = std::clamp(n, 1, std::max(1, device.colours()));
  draw_palette_bar(device, n);
  const int cell = device.samples() / n;
  const int width = std::min(cell, 8);
  const int line = device.lines() - width / 2 - device.lines() / 20;
  const int sample = colour * cell - width / 2 - cell / 2;
  device.fill_rectangle(line - 4, sample, 8, width, device.highest_level());
}

}  // namespace vx
