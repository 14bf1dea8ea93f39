/*
 * Draws curves on a simulated 640 x 480 screen and compares the pixels that come out with
 * positions worked out by hand. Curves over an index, curves of levels and curves of x, y tables
 * are each drawn into a small frame and read back through lit(). The remaining tests check the
 * numbers behind such plots without drawing: the ranges used for scaling, the part of a plot kept
 * between two marks, and the stacked frames of the perspective view.
 */
#include "analysis/curve.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "analysis/perspective.h"
#include "analysis/plot_zoom.h"
#include "display/device.h"

namespace vx {
namespace {

using Pixels = std::map<std::pair<int, int>, int>;  // (line, sample) -> level

// 100 lines high from line 10 to 110, 200 samples wide from sample 10.
constexpr PlotFrame kFrame{10, 110, 10, 210};

Device screen() {
  Device device;
  device.set_type(20);  // 640 x 480, 256 levels
  device.set_graphics_mode();
  return device;
}

// Lines and samples count from 1. Dark pixels are left out, so comparing the whole map also proves
// that nothing was drawn elsewhere.
Pixels lit(const Device& device) {
  Pixels pixels;
  for (int line = 1; line <= device.lines(); ++line)
    for (int sample = 1; sample <= device.samples(); ++sample)
      if (int level = device.read_pixel(line, sample); level != 0) pixels[{line, sample}] = level;
  return pixels;
}

TEST(ValueCurve, DotsStandAtTheirIndexAndHeightAndValuesOutsideTheRangeAreLeftOut) {
  Device device = screen();
  const std::vector<std::int32_t> values{0, 50, 100, 25, 200, 75};
  // Six values share 200 samples, so index i stands at 10 + i * 200 / 6, cut to a whole number: 43
  // for index 1 and 176 for index 5. The height is 110 - value. Index 4 holds 200, outside the
  // range, and leaves its place at 143 empty.
  draw_value_curve(device, kFrame, values, {0, 100}, {7, "."});
  EXPECT_EQ(lit(device),
            (Pixels{{{110, 10}, 7}, {{60, 43}, 7}, {{10, 76}, 7}, {{85, 110}, 7}, {{35, 176}, 7}}));
}

TEST(ValueCurve, ColourByValueRunsOverAllLevelsAndTheTopTakesTheBrightest) {
  Device device = screen();
  const std::vector<std::int32_t> values{25, 50, 100};
  draw_value_curve(device, kFrame, values, {0, 100}, {kLevelByValue, "."});
  // A quarter and a half of the range give levels 64 and 128; the top value gets 255, the highest
  // of the 256 levels.
  EXPECT_EQ(lit(device), (Pixels{{{85, 10}, 64}, {{60, 76}, 128}, {{10, 143}, 255}}));
}

TEST(ValueCurve, ARangeOfNoWidthIsAFlatCurveOnTheBaseLine) {
  Device device = screen();
  const std::vector<std::int32_t> values{5, 5, 9, 5};
  draw_value_curve(device, kFrame, values, {5, 5}, {3, "."});
  EXPECT_EQ(lit(device), (Pixels{{{110, 10}, 3}, {{110, 60}, 3}, {{110, 160}, 3}}));
}

TEST(ValueCurve, ASpikeAboveTheRangeIsSkippedAndItsNeighboursJoined) {
  Device device = screen();
  const std::vector<std::int32_t> values{0, 1000, 0};
  // An empty symbol joins the points by lines. The two zeros stand at samples 10 and 143, and the
  // skipped 1000 between them must not bend the line away from the base.
  draw_value_curve(device, kFrame, values, {0, 100}, {9, ""});
  Pixels expected;
  for (int sample = 10; sample <= 143; ++sample) expected[{110, sample}] = 9;
  EXPECT_EQ(lit(device), expected);
}

TEST(ValueCurve, ATextSymbolIsDrawnAtEachPoint) {
  Device device = screen();
  const std::vector<std::int32_t> values{50};
  draw_value_curve(device, kFrame, values, {0, 100}, {9, "X"});
  Pixels pixels = lit(device);
  ASSERT_FALSE(pixels.empty());
  for (const auto& [at, level] : pixels) {
    EXPECT_NEAR(at.first, 57, 8);
    EXPECT_NEAR(at.second, 14, 8);
  }
}

TEST(ValueCurve, RealsThatAreNoNumbersAreLeftOutAndOddRangesLieFlat) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<double> values{nan, 0.5, inf, 0.25, -inf, 1.0};
  // The dot symbol allows an exact count of lit pixels; with the empty one the joining lines light
  // others too, so just the three points are looked at.
  for (const char* symbol : {".", ""}) {
    Device device = screen();
    draw_value_curve(device, kFrame, values, {0.0, 1.0}, {7, symbol});
    // Dots at 0.5, 0.25 and 1.0 only; lines join them, starting from the base.
    EXPECT_EQ(device.read_pixel(60, 43), 7) << symbol;
    EXPECT_EQ(device.read_pixel(85, 110), 7) << symbol;
    EXPECT_EQ(device.read_pixel(10, 176), 7) << symbol;
    if (*symbol == '.') {
      EXPECT_EQ(lit(device).size(), 3u);
    }
  }
  // Ranges a double cannot scale: every value in them on the base line.
  for (ValueRange range : {ValueRange{-1e308, 1e308}, ValueRange{0.0, 1e-320}}) {
    // The width of the first range, 2e308, overflows to infinity, and dividing the frame height by
    // the second, 1e-320, does the same. Neither may send a pixel off the base line.
    Device device = screen();
    draw_value_curve(device, kFrame, std::vector<double>{0.0, 1e-320, 1e308}, range, {7, "."});
    for (const auto& [at, level] : lit(device)) EXPECT_EQ(at.first, 110) << range.high;
  }
}

TEST(ValueCurve, RealRangesAreThoseOfTheFiniteValues) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<double> values{nan, 3.5, -inf, 1.25, 9.0, inf, 2.0, 7.5, nan, 0.5};
  ValueRange range = scale_range(values);
  // The finite values sorted are 0.5, 1.25, 2.0, 3.5, 7.5 and 9.0. The scale limits are the third
  // from each end, so a few outliers do not flatten a curve; plain_range gives the true extremes.
  // With a single finite value both limits fall on it.
  EXPECT_EQ(range.low, 2.0);
  EXPECT_EQ(range.high, 3.5);
  range = plain_range(values);
  EXPECT_EQ(range.low, 0.5);
  EXPECT_EQ(range.high, 9.0);
  range = scale_range(std::vector<double>{nan, 4.0});
  EXPECT_EQ(range.low, 4.0);
  EXPECT_EQ(range.high, 4.0);
}

TEST(LevelCurve, ScalesInWholeHundredths) {
  Device device = screen();
  // Height 60: 6000 / 255 = 23 hundredths a level; 25600 / 255 = 100 for the colour.
  const PlotFrame frame{1, 61, 1, 201};
  const std::vector<std::uint8_t> levels{255, 100};
  draw_level_curve(device, frame, levels, kLevelRange, {kLevelByValue, "."});
  // Working in hundredths cuts twice: 255 * 23 = 5865 gives 58 lines and not the full 60, and 100
  // * 23 = 2300 gives 23.
  EXPECT_EQ(lit(device), (Pixels{{{61 - 58, 1}, 255}, {{61 - 23, 101}, 100}}));
}

TEST(TableCurve, EachPointAtItsXAndPointsOutsideTheRangesLeftOut) {
  Device device = screen();
  const std::vector<std::int32_t> xs{10, 0, 20, 15};
  const std::vector<std::int32_t> ys{0, 100, 50, 101};
  draw_table_curve(device, kFrame, xs, ys, {0, 20}, {0, 100}, {5, "."});
  // Here x is scaled by its range and not by an index, so x = 20, the upper limit, lands on the
  // right edge at 210. The last point goes because its y of 101 is above the range, though its x
  // is inside.
  EXPECT_EQ(lit(device), (Pixels{{{110, 110}, 5}, {{10, 10}, 5}, {{60, 210}, 5}}));
}

TEST(TableCurve, RealPointsThatAreNoNumbersOrInfiniteAreLeftOut) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<double> xs{0, inf, 10, nan, 20, 5};
  const std::vector<double> ys{0, 50, nan, 50, 100, -inf};
  const ValueRange x = plain_range(xs);
  const ValueRange y = plain_range(ys);
  Device device = screen();
  draw_table_curve(device, kFrame, xs, ys, x, y, {5, "."});
  // One bad coordinate drops the whole point: of the six pairs only (0, 0) and (20, 100) are
  // finite in both.
  EXPECT_EQ(lit(device), (Pixels{{{110, 10}, 5}, {{10, 210}, 5}}));
  std::optional<TableRanges> inside = table_ranges_within(xs, ys, x);
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside->y.low, 0);
  EXPECT_EQ(inside->y.high, 100);
}

TEST(PlotZoom, MarkedSamplesGiveTheIndicesUnderThem) {
  const PlotFrame frame{48, 432, 64, 620};  // 556 samples wide
  struct Case {
    int x1, x2;
    std::int64_t count;
    std::int64_t first, kept;
  };
  // A mark becomes an index by (x - 64) * count / 556: 278 gives 214, and with 1112 values 428.
  // The marks may come in either order, marks outside the frame are brought to its edges, and two
  // equal marks keep nothing.
  const Case cases[] = {
      {278, 342, 556, 214, 64}, {342, 278, 556, 214, 64},   {0, 1000, 556, 0, 556},
      {300, 300, 556, 236, 0},  {278, 342, 1112, 428, 128}, {278, 342, 278, 107, 32},
  };
  for (const Case& c : cases) {
    IndexRange got = zoomed_indices(c.x1, c.x2, frame, c.count);
    EXPECT_EQ(got.first, c.first) << c.x1 << " " << c.x2 << " " << c.count;
    EXPECT_EQ(got.count, c.kept) << c.x1 << " " << c.x2 << " " << c.count;
  }
}

TEST(PlotZoom, ATableKeepsThePointsUnderTheMarks) {
  ValueRange x = zoomed_x_range(60, 110, kFrame, {0, 1000}, true);
  EXPECT_EQ(x.low, 250);
  EXPECT_EQ(x.high, 500);
  // Whole x values keep whole offsets; real ones the offsets as they are.
  x = zoomed_x_range(61, 111, kFrame, {0.5, 10.5}, true);
  // Mark 61 is 51 samples into 200, an offset of 2.55 in a range 10 wide. Cut to 2 it gives 0.5 +
  // 2 = 2.5, and left whole it gives 3.05.
  EXPECT_EQ(x.low, 2.5);
  EXPECT_EQ(x.high, 5.5);
  x = zoomed_x_range(61, 111, kFrame, {0.5, 10.5}, false);
  EXPECT_DOUBLE_EQ(x.low, 3.05);
  EXPECT_DOUBLE_EQ(x.high, 5.55);
  const std::vector<std::int32_t> xs{1, 5, 9, 7};
  const std::vector<std::int32_t> ys{10, 90, 50, 20};
  std::optional<TableRanges> inside = table_ranges_within(xs, ys, {4, 10});
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside->x.low, 5);
  EXPECT_EQ(inside->x.high, 9);
  EXPECT_EQ(inside->y.low, 20);
  EXPECT_EQ(inside->y.high, 90);
  // No x lies from 2 to 4, so there is no range to return, which is told apart from a range of no
  // width.
  EXPECT_FALSE(table_ranges_within(xs, ys, {2, 4}));
}

TEST(Perspective, FramesStepDownAndTheStackStopsAboveTheLastLine) {
  const PerspectiveScreen vga{480, 640};
  PlotFrame first = perspective_frame(vga, 640, 0);
  EXPECT_EQ(first.top, 1);
  EXPECT_EQ(first.bottom, 61);
  EXPECT_EQ(first.left, 1);
  EXPECT_EQ(first.right, 556);
  EXPECT_EQ(perspective_frame(vga, 4096, 7).right, 556);
  // Each step moves the frame down one line, so step 7 ends at 61 + 7 = 68. The right edge is the
  // sample count less 84, with counts above the screen width taken as 640.
  EXPECT_EQ(perspective_frame(vga, 300, 7).bottom, 68);
  EXPECT_EQ(perspective_frame(vga, 300, 7).right, 216);
  EXPECT_TRUE(perspective_has_room(vga, 418));
  EXPECT_FALSE(perspective_has_room(vga, 419));
}

TEST(Perspective, EachLineRangeIsItsScaleLimitsRaisedByATenth) {
  const std::vector<std::int32_t> values{900, 950, 1000, 1050, 2000, 3000, 5000};
  ValueRange range = perspective_range(values);
  // The third value from each end is 1000 and 2000, and a tenth more makes 1100 and 2200.
  EXPECT_EQ(range.low, 1100);
  EXPECT_EQ(range.high, 2200);
  // Whole numbers read as doubles by a whole tenth, reals by the tenth itself.
  const std::vector<double> reals{-9.0, -8.0, -7.5, 17.0, 33.0, 95.0};
  range = perspective_range(reals, true);
  // A tenth of -7.5 is -0.75, cut to 0, and a tenth of 17 is 1.7, cut to 1.
  EXPECT_EQ(range.low, -7.5 - 0.0);
  EXPECT_EQ(range.high, 17.0 + 1.0);
  range = perspective_range(reals, false);
  EXPECT_DOUBLE_EQ(range.low, -7.5 - 0.75);
  EXPECT_DOUBLE_EQ(range.high, 17.0 + 1.7);
}

}  // namespace
}  // namespace vx
