#include "processing/palette_sort.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(PaletteSort, GreysOrderByBrightness) {
  PaletteColours palette{};
  for (int k = 0; k < 256; ++k) {
    auto v = static_cast<std::uint8_t>((k * 73) % 256);
    palette[static_cast<std::size_t>(k)] = {v, v, v};
  }
  sort_palette(palette, 256);
  for (int k = 0; k < 256; ++k) EXPECT_EQ(palette[static_cast<std::size_t>(k)].red, k);
}

TEST(PaletteSort, ClassesBeforeBrightness) {
  PaletteColours palette{};
  palette.fill({255, 255, 255});
  palette[0] = {10, 10, 10};   // grey, after the colours
  palette[1] = {255, 0, 0};    // red, low green and blue
  palette[2] = {0, 255, 0};    // green, low red and blue
  palette[3] = {0, 0, 255};    // neither, low red and green: first
  palette[4] = {120, 10, 20};  // red, same key as the next: order kept
  palette[5] = {110, 20, 20};
  palette[6] = {200, 100, 150};  // red, blue high
  palette[7] = {100, 100, 200};  // neither, low red and green
  sort_palette(palette, 256);
  const Rgb expected[] = {{0, 0, 255},   {100, 100, 200}, {0, 255, 0},     {120, 10, 20},
                          {110, 20, 20}, {255, 0, 0},     {200, 100, 150}, {10, 10, 10}};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(palette[static_cast<std::size_t>(k)], expected[k]) << k;
  EXPECT_EQ(palette[8], (Rgb{255, 255, 255}));
}

}  // namespace
}  // namespace vx
