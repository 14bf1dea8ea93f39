/*
 * Checks the cycling steps on their own, without a display or a clock. A PaletteCycler is built
 * from a mode, a start palette and the number of entries to cycle, and every call of step moves on
 * from the state the last one left and returns the whole palette. The start palette gives each
 * cycled entry its own colour, so a result shows which entry it came from.
 */
#include "palette/palette_cycle.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vx {
namespace {

// Entry k = (k, 100 + k, 200 - k) for the 16 cycled entries, marked beyond.
PaletteColours numbered() {
  // Green runs from 100 to 115 and blue from 185 to 200, far above the values below 16 that the
  // random modes bring in.
  PaletteColours palette{};
  palette.fill({9, 9, 9});
  for (std::size_t k = 0; k < 16; ++k)
    palette[k] = {static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(100 + k),
                  static_cast<std::uint8_t>(200 - k)};
  return palette;
}

PaletteColours one_step(CycleMode mode) {
  // A new cycler for each call, so the result is the first step from the start palette.
  PaletteCycler cycler(mode, numbered(), 16, 1);
  return cycler.step();
}

TEST(PaletteCycleStepTest, EachModeMovesTheEntriesItSays) {
  struct Case {
    CycleMode mode;
    std::size_t entry;
    std::size_t takes;  // the entry of the start palette it shows after one step
  };
  // The four-fold blink is a rotation by four: entry 12 wraps round to entry 0. The double
  // rotation turns the halves against each other, entries 0 to 7 to the right and 8 to 15 to the
  // left, each wrapping within its half.
  const Case cases[] = {
      {CycleMode::kBlink, 0, 15},          {CycleMode::kBlink, 15, 0},
      {CycleMode::kBlinkFourTimes, 0, 4},  {CycleMode::kBlinkFourTimes, 8, 12},
      {CycleMode::kBlinkFourTimes, 12, 0}, {CycleMode::kBlinkFourTimes, 15, 3},
      {CycleMode::kRotateLeft, 0, 1},      {CycleMode::kRotateLeft, 15, 0},
      {CycleMode::kRotateRight, 0, 15},    {CycleMode::kRotateRight, 5, 4},
      {CycleMode::kRotateRandom, 0, 1},    {CycleMode::kRotateRandom, 14, 15},
      {CycleMode::kDoubleRotate, 0, 7},    {CycleMode::kDoubleRotate, 7, 6},
      {CycleMode::kDoubleRotate, 8, 9},    {CycleMode::kDoubleRotate, 15, 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(one_step(c.mode)[c.entry], numbered()[c.takes])
        << "mode " << static_cast<int>(c.mode) << " entry " << c.entry;
  }
  // Entry 16 is the first one beyond the cycled range and must keep its mark in each mode.
  for (int mode = 0; mode < kCycleModeCount; ++mode)
    EXPECT_EQ(one_step(static_cast<CycleMode>(mode))[16], (Rgb{9, 9, 9})) << mode;
}

TEST(PaletteCycleStepTest, BlinkAlternates) {
  PaletteCycler cycler(CycleMode::kBlink, numbered(), 16, 1);
  static_cast<void>(cycler.step());
  EXPECT_EQ(cycler.step(), numbered());
}

TEST(PaletteCycleStepTest, RotateRandomComesBackEveryTwoNSteps) {
  PaletteCycler cycler(CycleMode::kRotateRandom, numbered(), 16, 7);
  // For 31 steps the last entry is a new dark colour; a start colour there would fail on green.
  // Step 32, twice 16, brings the whole start palette back, and step 33 moves it like the first.
  for (int step = 1; step < 32; ++step) {
    const Rgb last = cycler.step()[15];
    EXPECT_LT(last.red, 16);
    EXPECT_LT(last.green, 16);
    EXPECT_LT(last.blue, 16);
  }
  EXPECT_EQ(cycler.step(), numbered());
  EXPECT_EQ(cycler.step()[0], numbered()[1]);
}

TEST(PaletteCycleStepTest, RandomModesStayWithinTheirBounds) {
  PaletteCycler random(CycleMode::kRandom, numbered(), 16, 3);
  const PaletteColours after = random.step();
  for (std::size_t k = 0; k < 16; ++k) {
    // The bounds are those of the mean of the old value and a number from 0 to 15: green 108
    // cannot fall below 54, and red 8 cannot rise above 11.
    EXPECT_LE(after[k].red, (numbered()[k].red + 15) / 2);
    EXPECT_GE(after[k].green, numbered()[k].green / 2);
    EXPECT_LE(after[k].blue, (numbered()[k].blue + 15) / 2);
  }
  PaletteCycler swap(CycleMode::kRandomSwap, numbered(), 16, 3);
  PaletteColours swapped = swap.step();
  for (int i = 0; i < 20; ++i) swapped = swap.step();
  auto key = [](const Rgb& c) { return c.red; };
  // Red equals the entry number at the start, so after 21 steps the sorted reds show that no
  // colour was lost or doubled. start_reds is in rising order already.
  std::vector<int> reds, start_reds;
  for (std::size_t k = 0; k < 16; ++k) {
    reds.push_back(key(swapped[k]));
    start_reds.push_back(key(numbered()[k]));
  }
  std::sort(reds.begin(), reds.end());
  EXPECT_EQ(reds, start_reds);
}

}  // namespace
}  // namespace vx
