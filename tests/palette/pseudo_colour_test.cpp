/*
 * Builds palettes through pseudo_colour_table and grey_stretch and compares single entries or
 * whole arrays with fixed values. Both functions take a starting palette as well as their
 * settings, so the tests check two things: the entries that get computed, and the ones that must
 * come through from the starting palette untouched. Spot values pin the tables at chosen entries,
 * while the looped tests check rules that hold across a whole table. No state passes from one test
 * to another.
 */
#include "palette/pseudo_colour.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

// One expected colour: the table number, the colour count it is fitted to, and the index to look
// at in the resulting palette.
struct EntryCase {
  int table = 0;
  int colours = 256;
  int entry = 0;
  Rgb expected{};
};

// Many entries sit on either side of a change, so an off-by-one in a band or ramp shows up. In
// table 4, entry 254 is nearly black at {0, 0, 5} and entry 255 jumps to white. In table 0,
// entries 0 and 15 agree and 16 differs; on 16 colours that same {92, 32, 32} moves to entry 1.
TEST(PseudoColourTest, SpotEntriesOfEveryTable) {
  const EntryCase cases[] = {
      // default and EGA tables spread over the levels
      {0, 256, 0, {32, 32, 32}},
      {0, 256, 15, {32, 32, 32}},
      {0, 256, 16, {92, 32, 32}},
      {0, 256, 255, {224, 224, 224}},
      {0, 16, 1, {92, 32, 32}},
      {0, 16, 9, {32, 224, 160}},
      {0, 2, 1, {32, 224, 32}},
      {2, 256, 40, {32, 92, 32}},
      {2, 16, 12, {224, 160, 160}},
      // Redorange
      {3, 256, 0, {0, 0, 0}},
      {3, 256, 88, {127, 0, 0}},
      {3, 256, 121, {175, 1, 0}},
      {3, 256, 176, {255, 105, 0}},
      {3, 256, 190, {255, 131, 0}},
      {3, 256, 255, {255, 255, 255}},
      {3, 16, 0, {11, 0, 0}},
      {3, 16, 15, {255, 241, 227}},
      // Prism
      {4, 256, 67, {255, 11, 0}},
      {4, 256, 128, {0, 255, 7}},
      {4, 256, 191, {0, 0, 251}},
      {4, 256, 192, {0, 0, 255}},
      {4, 256, 254, {0, 0, 5}},
      {4, 256, 255, {255, 255, 255}},
      {4, 16, 15, {255, 255, 255}},
      // Topo: sea, then land
      {5, 256, 0, {0, 0, 168}},
      {5, 256, 47, {84, 176, 248}},
      {5, 256, 121, {116, 196, 76}},
      {5, 256, 255, {196, 44, 0}},
      // Contour: band 0, its contour line, the top band
      {6, 256, 0, {0, 0, 128}},
      {6, 256, 1, {0, 0, 132}},
      {6, 256, 15, {0, 0, 247}},
      {6, 256, 16, {0, 0, 255}},
      {6, 256, 17, {0, 33, 132}},
      {6, 256, 128, {0, 255, 64}},
      {6, 256, 255, {247, 62, 0}},
      // BGRY
      {7, 256, 48, {0, 50, 100}},
      {7, 256, 80, {0, 150, 100}},
      {7, 256, 112, {0, 140, 0}},
      {7, 256, 128, {120, 100, 0}},
      {7, 256, 144, {200, 0, 0}},
      {7, 256, 255, {255, 255, 0}},
      {7, 16, 15, {255, 255, 255}},
      // Glasses
      {8, 256, 127, {252, 0, 0}},
      {8, 256, 129, {0, 0, 0}},
      {8, 256, 131, {0, 0, 4}},
      {9, 256, 255, {240, 0, 240}},
      {9, 256, 17, {16, 0, 16}},
      {9, 16, 1, {128, 0, 16}},
      // Perspective: Redorange with a dark blue entry 0
      {10, 256, 0, {0, 0, 128}},
      {10, 256, 176, {255, 105, 0}},
      // eight levels of red and green, four of blue
      {11, 256, 3, {109, 0, 0}},
      {11, 256, 59, {198, 255, 0}},
      {11, 256, 187, {198, 255, 170}},
      {11, 256, 255, {255, 255, 255}},
  };
  for (const EntryCase& c : cases) {
    // Every case starts from a fresh default palette, so no result can lean on the table built
    // before it.
    PaletteColours table = pseudo_colour_table(c.table, c.colours, PaletteColours{});
    EXPECT_EQ(table[static_cast<std::size_t>(c.entry)], c.expected)
        << "PS " << c.table << " on " << c.colours << " colours, entry " << c.entry;
  }
}

// The index q / 16 * 16 rounds down to the first entry of the band: 37 / 16 is 2, so entry 37 must
// equal entry 32.
TEST(PseudoColourTest, DefaultTableOn256ColoursIsSixteenEqualBands) {
  PaletteColours table = pseudo_colour_table(0, 256, PaletteColours{});
  for (std::size_t q = 0; q < 256; ++q) EXPECT_EQ(table[q], table[q / 16 * 16]) << q;
  // Without this a palette of one single colour would pass the loop above.
  EXPECT_NE(table[15], table[16]);
}

// Entry q of the fitted table is entry 16 * q + 8 of the full one. For table 3 the first entry is
// therefore full entry 8, {11, 0, 0}, and not the black of entry 0. The loop stops before entry
// 15, which the spot cases check for tables 3, 4 and 7; in table 7 it is white although full entry
// 255 is {255, 255, 0}.
TEST(PseudoColourTest, SixteenColourFitTakesTheMiddleOfEachBand) {
  for (int number = 3; number <= 11; ++number) {
    PaletteColours full = pseudo_colour_table(number, 256, PaletteColours{});
    PaletteColours fitted = pseudo_colour_table(number, 16, PaletteColours{});
    for (std::size_t q = 0; q < 15; ++q) EXPECT_EQ(fitted[q], full[16 * q + 8]) << number;
  }
}

// The largest multiple of four in a byte is 252, so a component of 255 fails here, as does any
// rounding that leaves a remainder.
TEST(PseudoColourTest, TopoComponentsAreMultiplesOfFour) {
  PaletteColours table = pseudo_colour_table(5, 256, PaletteColours{});
  for (const Rgb& c : table) {
    EXPECT_EQ(c.red % 4, 0);
    EXPECT_EQ(c.green % 4, 0);
    EXPECT_EQ(c.blue % 4, 0);
  }
}

// A fit to 16 colours writes entries 0 to 15 at most. Entry 16 is the first one past the fit and
// catches a loop that runs one too far.
TEST(PseudoColourTest, EntriesBeyondTheSixteenColourTableKeepThePaletteTable) {
  PaletteColours before{};
  before[16] = {1, 2, 3};
  before[200] = {4, 5, 6};
  PaletteColours table = pseudo_colour_table(2, 16, before);
  EXPECT_EQ(table[16], (Rgb{1, 2, 3}));
  EXPECT_EQ(table[200], (Rgb{4, 5, 6}));
}

// Number 1 lies between valid numbers yet has no table, so a plain range check from 0 to 11 would
// not be enough. The whole palette is compared, not just the marked entry.
TEST(PseudoColourTest, NumbersOutsideTheTablesChangeNothing) {
  PaletteColours before{};
  before[7] = {7, 7, 7};
  for (int number : {-1, 1, 12, 300}) EXPECT_EQ(pseudo_colour_table(number, 256, before), before);
}

struct StretchCase {
  int colours = 256;
  int low = 0;
  int high = 0;
  int level = 0;
  int grey = 0;
};

// The expected greys inside the limits agree with (level - low) * 256 / (high - low + 1), rounded.
// With 100..200, level 150 gives 50 * 256 / 101 = 126.7, so 127. With 0..128, level 128 gives 254
// and only the level above high reaches 255. On 16 colours the top level gives 15 * 16 = 240.
// Levels below low are 0.
TEST(GreyStretchTest, LinearRampBetweenLowAndHigh) {
  const StretchCase cases[] = {
      {256, 0, 255, 0, 0},     {256, 0, 255, 200, 200}, {256, 0, 255, 255, 255},
      {16, 0, 15, 1, 16},      {16, 0, 15, 15, 240},    {256, 0, 128, 128, 254},
      {256, 0, 128, 129, 255}, {256, 0, 128, 255, 255}, {256, 100, 200, 99, 0},
      {256, 100, 200, 150, 127},
      // out-of-range limits fall back to the whole range
      {256, -5, 999, 77, 77},  {16, 40, 15, 3, 48},
      // no span between low and high: a step
      {256, 10, 9, 9, 0},      {256, 10, 9, 10, 255},
  };
  for (const StretchCase& c : cases) {
    PaletteColours palette = grey_stretch(PaletteColours{}, c.colours, c.low, c.high);
    auto g = static_cast<std::uint8_t>(c.grey);
    EXPECT_EQ(palette[static_cast<std::size_t>(c.level)], (Rgb{g, g, g}))
        << c.colours << " colours " << c.low << ".." << c.high << " level " << c.level;
  }
}

// Level 15 is the last one stretched on 16 colours, so entry 16 must still hold the base colour.
TEST(GreyStretchTest, EntriesAboveTheColourCountAreKept) {
  PaletteColours base{};
  base[16] = {9, 8, 7};
  EXPECT_EQ(grey_stretch(base, 16, 0, 15)[16], (Rgb{9, 8, 7}));
}

}  // namespace
}  // namespace vx
