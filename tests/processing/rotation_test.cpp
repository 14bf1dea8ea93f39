/*
 * Checks the turning of a picture area about its centre. A Rotation is built from an angle and an
 * area, turned_bounds gives the screen window that the result fills, and turn_line then computes
 * one row of it from the source levels. The tests compare windows with known numbers and small
 * pictures pixel by pixel.
 */
#include "processing/rotation.h"

#include <gtest/gtest.h>

#include <vector>

namespace vx {
namespace {

struct Bounds {
  int first_line, first_sample, lines, samples;
};

void expect_rect(const ImageWindow& r, const Bounds& b) {
  EXPECT_EQ(r.first_line, b.first_line);
  EXPECT_EQ(r.first_sample, b.first_sample);
  EXPECT_EQ(r.lines, b.lines);
  EXPECT_EQ(r.samples, b.samples);
}

TEST(Rotation, TurnedBoundsKeepTheCentre) {
  // A quarter turn swaps the sides to 100 lines by 200 samples. On the 200 x 300 screen the window
  // is cut to 200 - 152 + 1 = 49 lines and 300 - 151 + 1 = 150 samples.
  const ImageWindow area{101, 201, 200, 100};  // centre line 201, sample 251
  expect_rect(Rotation(90, area).turned_bounds(768, 1024), {152, 151, 100, 200});
  // Cut to the screen.
  expect_rect(Rotation(90, area).turned_bounds(200, 300), {152, 151, 49, 150});
  // Forty-five degrees: 300 / sqrt(2) across, about 212 each way.
  ImageWindow diagonal = Rotation(45, area).turned_bounds(768, 1024);
  EXPECT_NEAR(diagonal.lines, 212, 2);
  EXPECT_NEAR(diagonal.samples, 212, 2);
}

// A quarter turn counter-clockwise: the right end of a line goes to the top.
TEST(Rotation, QuarterTurnMovesTheRightSideUp) {
  const ImageWindow area{1, 1, 4, 6};  // centre line 3, sample 4
  std::vector<std::uint8_t> source;
  for (int l = 0; l < 4; ++l)
    for (int s = 0; s < 6; ++s) source.push_back(static_cast<std::uint8_t>(10 * l + s));
  const Rotation turn(90, area);
  const ImageWindow out = turn.turned_bounds(100, 100);
  expect_rect(out, {1, 2, 6, 4});
  std::vector<std::vector<int>> picture;
  for (int line = out.first_line; line <= out.last_line(); ++line) {
    // The source levels end at 35, so a 99 left in the picture would show a pixel that was not
    // written.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(out.samples), 99);
    turn.turn_line(source, 100, line, out.first_sample, row);
    picture.emplace_back(row.begin(), row.end());
  }
  const std::vector<std::vector<int>> expected{{5, 15, 25, 35}, {4, 14, 24, 34}, {3, 13, 23, 33},
                                               {2, 12, 22, 32}, {1, 11, 21, 31}, {0, 10, 20, 30}};
  EXPECT_EQ(picture, expected);
}

TEST(Rotation, SourcesOnTheLastScreenSampleCountAsOutside) {
  const ImageWindow area{1, 1, 1, 5};
  const std::vector<std::uint8_t> source{1, 2, 3, 4, 5};
  std::vector<std::uint8_t> row(5, 0);
  // A full turn maps each pixel to itself, so the lost level 5 comes from the screen's edge alone.
  Rotation(360, area).turn_line(source, 5, 1, 1, row);
  EXPECT_EQ(row, (std::vector<std::uint8_t>{1, 2, 3, 4, 0}));
}

}  // namespace
}  // namespace vx
