// PROFILE, PLOT and PERSPECTIVE on tiny images made here, read back from the
// screen. On the 640 x 480 screen the line plot's frame runs from line 48 to
// 432 and from sample 64 to 620: 556 samples wide, so each sample of a
// 556-sample line has a column of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "platform/key_press.h"
#include "scripted/image_session.h"

namespace vx {
namespace {

using testing::ImageSession;
using testing::ScreenFixture;

constexpr int kTop = 48;
constexpr int kBottom = 432;
constexpr int kLeft = 64;
constexpr int kWidth = 556;

// Returns a copy, because the frame's span refers to levels that the next command draws over.
std::vector<std::uint8_t> screen_of(const ScreenFixture& s) {
  std::span<const std::uint8_t> levels = s.p.device.frame().levels;
  return {levels.begin(), levels.end()};
}

// Lit pixels strictly inside the plot's box, above its bottom ticks.
int lit_inside(const ImageSession& s) {
  int lit = 0;
  for (int line = kTop + 1; line < kBottom - 5; ++line)
    for (int sample = kLeft + 1; sample < kLeft + kWidth; ++sample)
      lit += s.pixel(line, sample) != 0;
  return lit;
}

// Gives the lit lines of one column from top to bottom, within the same limits as lit_inside, so
// points on the frame are left out.
std::vector<int> column(const ImageSession& s, int sample) {
  std::vector<int> lines;
  for (int line = kTop + 1; line < kBottom - 5; ++line)
    if (s.pixel(line, sample) != 0) lines.push_back(line);
  return lines;
}

TEST(PlotCommand, LinesOffTheImagePlotLineOne) {
  ImageSession s;
  // The levels depend on the line as well as the sample, so each of the three lines has its own
  // curve.
  s.open(3, kWidth, 8, [](int line, int sample) { return (sample * line) % 200; });
  s.run("PLOT LIN 1");
  const std::vector<std::uint8_t> first = screen_of(s);
  for (const char* line : {"PLOT LIN 0", "PLOT LIN 4", "PLOT LIN -2147483648"}) {
    s.run(line);
    EXPECT_EQ(screen_of(s), first) << line;
  }
  // Another line has to give another picture. Otherwise the comparisons above would also pass on a
  // screen that never changes.
  s.run("PLOT LIN 2");
  EXPECT_NE(screen_of(s), first);
}

TEST(PlotCommand, CenterIsAcceptedAndChangesNothing) {
  ImageSession s;
  s.open(3, kWidth, 8, [](int line, int sample) { return (sample * line) % 200; });
  for (const char* keywords : {"LIN 2", "LIN 3 SYM \".\"", "LIN 1 COL -1 MIN 10 MAX 150"}) {
    s.run(std::string("PLOT ") + keywords);
    const std::vector<std::uint8_t> plain = screen_of(s);
    s.run(std::string("PLOT CEN ") + keywords);
    EXPECT_EQ(screen_of(s), plain) << keywords;
    s.run(std::string("PLOT ") + keywords + " CENTER");
    EXPECT_EQ(screen_of(s), plain) << keywords;
  }
}

TEST(PlotCommand, ASpikeIsScaledAwayAndItsNeighboursJoined) {
  // 1000 + i, with 30000 at i = 300: the range is 1002 (third-smallest) to
  // 1554 (third-largest).
  ImageSession s;
  // Sample 301 is i = 300, since samples count from 1 and i from 0. It is drawn at column kLeft +
  // 300.
  auto spiked = [](int, int sample) { return sample == 301 ? 30000 : 999 + sample; };
  s.open(1, kWidth, 16, spiked);
  s.run("PLOT SYM \".\"");
  EXPECT_TRUE(column(s, kLeft + 300).empty());
  EXPECT_EQ(column(s, kLeft + 301).size(), 1u);
  // 552 drawn: two on the base, 1554 on the top, seven among the ticks.
  EXPECT_EQ(lit_inside(s), 552 - 2 - 1 - 7);
  s.run("PLOT");
  for (int line : column(s, kLeft + 300)) EXPECT_GT(line, 200);
}

TEST(PlotCommand, OverplotKeepsTheFirstCurve) {
  ImageSession s;
  s.open(2, kWidth, 8,
         [](int line, int sample) { return line == 1 ? sample % 100 : 200 - sample % 90; });
  s.run("PLOT SYM \".\"");
  const std::vector<std::uint8_t> first = screen_of(s);
  const int first_lit = s.lit_count();
  s.run("PLOT LIN 2 OVE SYM \".\"");
  const std::vector<std::uint8_t> both = screen_of(s);
  // The second curve may change the level of a pixel of the first, but it must not darken it.
  for (std::size_t i = 0; i < first.size(); ++i) ASSERT_TRUE(first[i] == 0 || both[i] != 0) << i;
  EXPECT_GT(s.lit_count(), first_lit);
}

TEST(PlotCommand, ColourMinusOneTakesTheLevelOfTheValue) {
  ImageSession s;
  s.open(1, kWidth, 8, [](int, int sample) { return (sample - 1) % 256; });  // range 0..254
  s.run("PLOT SYM \".\" COL -1");
  // Value 100 stands 100 * 384 / 254 = 151 lines above the base and value 200 stands 302. Levels
  // are stretched over the same range, which is why 200 is drawn as 201.
  EXPECT_EQ(s.pixel(kBottom - 151, kLeft + 100), 100);
  EXPECT_EQ(s.pixel(kBottom - 302, kLeft + 200), 201);
  // Other negative colours and colours above the levels give the top level.
  for (const char* odd : {"PLOT SYM \".\" COL -7", "PLOT SYM \".\" COL 99999"}) {
    s.run(odd);
    EXPECT_EQ(s.pixel(kBottom - 151, kLeft + 100), 255) << odd;
  }
}

TEST(PlotCommand, MinAndMaxSetTheRangeEitherWayRound) {
  ImageSession s;
  s.open(1, kWidth, 8, [](int, int sample) { return (sample - 1) % 256; });
  s.run("PLOT SYM \".\" MIN 0 MAX 255");
  const std::vector<std::uint8_t> ordered = screen_of(s);
  s.run("PLOT SYM \".\" MIN 255 MAX 0");
  EXPECT_EQ(screen_of(s), ordered);
  // Equal limits leave a range of zero, which must not be used as a divisor.
  s.run("PLOT SYM \".\" MIN 100 MAX 100");
  EXPECT_EQ(lit_inside(s), 0);  // the values of 100 lie on the base line
  // Sample 101 holds the value 100 and therefore lies on the base line.
  EXPECT_EQ(s.pixel(kBottom, kLeft + 100), 255);
}

TEST(PlotCommand, AnAllEqualLineIsFlatOnTheBase) {
  ImageSession s;
  s.open(1, kWidth, 8, [](int, int) { return 77; });
  // The range found from the data is zero here as well. Colour 9 tells the curve apart from the
  // frame on the base line.
  s.run("PLOT COL 9");
  EXPECT_EQ(lit_inside(s), 0);
  EXPECT_EQ(s.pixel(kBottom, kLeft + 100), 9);
}

TEST(PlotCommand, AOneSampleSpectrumIsTurnedIntoOneLine) {
  auto spectrum = [](int line, int) { return (line * 7) % 150; };
  ImageSession column_image;
  column_image.open(300, 1, 8, spectrum);
  column_image.run("PLOT");
  // PLOT changes the open image itself: both the unit and the descriptor now describe one line of
  // 300 samples.
  EXPECT_EQ(column_image.p.units.unit[0].samples, 300);
  EXPECT_EQ(column_image.p.units.unit[0].lines, 1);
  EXPECT_EQ(column_image.p.units.descriptor.samples, 300);
  ImageSession line_image;
  line_image.open(1, 300, 8, [&](int, int sample) { return spectrum(sample, 1); });
  line_image.run("PLOT");
  EXPECT_EQ(screen_of(column_image), screen_of(line_image));
  // A second PLOT must not turn the image back into a column.
  column_image.run("PLOT");  // and stays one line
  EXPECT_EQ(screen_of(column_image), screen_of(line_image));
}

TEST(PlotCommand, ATwoColumnTablePlotsTheSecondAgainstTheFirst) {
  // x = 10 * line, y = 10 * (line - 1): points at x 64 + (x - 10) * 556 / 60.
  ImageSession s;
  s.open(7, 2, 32, [](int line, int sample) { return sample == 1 ? 10 * line : 10 * (line - 1); });
  s.run("PLOT SYM \".\" MIN 0 MAX 60");
  EXPECT_EQ(s.pixel(368, 156), 255);
  EXPECT_EQ(s.pixel(304, 249), 255);
  EXPECT_EQ(s.pixel(240, 342), 255);
  EXPECT_EQ(s.pixel(176, 434), 255);
  EXPECT_EQ(s.pixel(112, 527), 255);
  EXPECT_EQ(lit_inside(s), 5);
  s.run("PLOT SYM \".\" MIN 0 MAX 60 LIN 4");  // x from 40 to 70, two points off the box
  EXPECT_EQ(s.pixel(368, 156), 0);
  EXPECT_EQ(s.pixel(176, 249), 255);
  EXPECT_EQ(lit_inside(s), 2);
}

TEST(PlotCommand, TwoSamplesOfEightBitsDrawNothing) {
  ImageSession s;
  s.open(3, 2, 8, [](int line, int) { return line; });
  // The screen is filled first, so a count of 0 shows that PLOT erases it even when no curve
  // follows.
  s.fill_pattern();
  s.run("PLOT");
  EXPECT_EQ(s.lit_count(), 0);
}

// Cursor at (438, 310), step 16: the ends go to 278 and 342, samples 214 to 277.
TEST(PlotZoom, TheMarkedSamplesAreDrawnAloneAndNoEndsTheDialogue) {
  ImageSession s;
  s.open(1, kWidth, 16, [](int, int sample) { return sample - 1; });
  // Two steps left take the cursor from 310 to 278, and Return marks that end. Four steps right
  // from there reach 342, the second mark. The n answers the question whether to zoom again.
  s.host.type("44\r6666\rn");
  s.run("PLOT ZOO SYM \".\"");
  // Point 32 of 64: value 246 of 214..277, at 64 + 32 * 556 / 64.
  EXPECT_EQ(s.pixel(kBottom - 195, kLeft + 278), 255);
  EXPECT_EQ(lit_inside(s), 62);  // the first and last stand on the box
  EXPECT_EQ(s.p.messages.line(), s.p.device.text_sizes().normal + 5);
  const std::vector<std::uint8_t> once = screen_of(s);

  s.host.type("44\r6666\ry44\r6666\rn");  // y zooms again from the whole line
  s.run("PLOT ZOO SYM \".\"");
  // Both rounds use the same keys, so the pictures agree only if the cursor starts from the same
  // place and the marks are applied to the whole line again.
  EXPECT_EQ(screen_of(s), once);
}

TEST(PlotZoom, MarksWithNothingBetweenThemEndThePlot) {
  ImageSession s;
  s.open(1, kWidth, 16, [](int, int sample) { return sample - 1; });
  s.host.type("\r\r");  // both ends on one sample; no question follows
  s.run("PLOT ZOO");
  EXPECT_EQ(s.lit_count(), 0);
}

TEST(ProfileCommand, PlotsTheLevelsBetweenTwoCursorPoints) {
  ImageSession s;
  for (int sample = 1; sample <= 640; ++sample)
    s.p.device.write_pixel(100, sample, static_cast<std::uint8_t>(sample / 3));
  s.p.cursor.screen_line = 100;
  s.p.cursor.screen_sample = 70;
  s.p.cursor.step = 100;
  // The first point is at sample 70, and five steps of 100 to the right put the second at 570.
  s.host.type(".66666.");
  s.run("PROFILE");
  EXPECT_EQ(s.pixel(435 - 7, 80), 255);
  EXPECT_EQ(s.pixel(435 - 160, 550), 255);
  // Sample 300 held level 100, so 255 shows that the line between the two points is drawn over the
  // picture.
  EXPECT_EQ(s.pixel(100, 300), 255);
}

TEST(ProfileCommand, EqualPointsOnlyClearTheTextArea) {
  ImageSession s;
  s.fill_pattern();
  s.host.type("..");
  s.run("PROFILE");
  EXPECT_EQ(s.pixel(434, 300), s.pattern(434, 300));
  EXPECT_EQ(s.pixel(435, 300), 0);
  EXPECT_EQ(s.pixel(480, 640), 0);
}

// Searches upwards from the bottom and returns 0 for a dark screen, a value no line has, as lines
// count from 1.
int lowest_lit_line(const ImageSession& s) {
  for (int line = s.p.device.lines(); line >= 1; --line)
    for (int sample = 1; sample <= s.p.device.samples(); ++sample)
      if (s.pixel(line, sample) != 0) return line;
  return 0;
}

TEST(PerspectiveCommand, EightBitValuesUseTheWholeRangeSoTheReliefIsLow) {
  // Heights 100..120 * 23 / 100 = 23..27 above bases 61 and 62.
  ImageSession s;
  s.open(3, 640, 8, [](int, int sample) { return 100 + sample % 21; });
  s.run("PERSPECTIVE");
  for (int line = 1; line <= 480; ++line)
    for (int sample = 1; sample <= 640; ++sample) {
      int level = s.pixel(line, sample);
      if (level == 0) continue;
      ASSERT_GE(line, 61 - 27);
      ASSERT_LE(line, 62 - 23);
      ASSERT_GE(level, 100);
      ASSERT_LE(level, 120);
    }
  // The loop skips dark pixels and would pass on an empty screen, so the curves themselves are
  // counted here.
  EXPECT_GT(s.lit_count(), 500);
}

TEST(PerspectiveCommand, SixteenBitLinesStartATenthAboveTheirScaleMinimum) {
  // Third-smallest 1000: drawn from 1100, so the first half (1000..1099) stays dark.
  ImageSession s;
  s.open(2, 640, 16, [](int, int sample) { return (sample <= 320 ? 1000 : 1100) + sample % 100; });
  s.run("PERSPECTIVE");
  // The 640 samples are squeezed into 556 columns. Sample 321, the first of the second half,
  // stands at 1 + 320 * 555 / 640 = 278.
  const int half = 1 + 320 * 555 / 640;
  for (int line = 1; line <= 480; ++line)
    for (int sample = 1; sample < half; ++sample) ASSERT_EQ(s.pixel(line, sample), 0);
  EXPECT_GT(s.lit_count(), 100);
  s.run("PERSPECTIVE MIN 1000 MAX 1199");
  EXPECT_GT(s.pixel(61 - 59 * 60 / 199, 1 + 58 * 555 / 640), 0);  // 1059, sample 59
}

TEST(PerspectiveCommand, TheStackHoldsAtMost419LinesOnA480LineScreen) {
  ImageSession s;
  s.open(600, 640, 8, [](int, int) { return 255; });
  s.run("PERSPECTIVE");
  EXPECT_EQ(s.pixel(3, 1), 255);  // first curve: 61 - 255 * 23 / 100
  EXPECT_EQ(lowest_lit_line(s), 421);
  std::vector<int> kept = s.kept_run(421, 1, 640);
  EXPECT_EQ(kept, s.screen_run(421, 1, 640));  // REFRESH shows it
}

TEST(PerspectiveCommand, AKeyStopsItAndTheBatchButCtrlQGoesOn) {
  ImageSession s;
  s.open(600, 640, 8, [](int, int) { return 255; });
  s.host.press_during_drawing('x', 5);
  s.run("PERSPECTIVE");
  EXPECT_TRUE(s.p.batch.abort_request);
  EXPECT_EQ(lowest_lit_line(s), 3 + 5);
  s.p.batch.abort_request = false;
  s.host.press_during_drawing(kCtrlQ.code, 5);
  s.run("PERSPECTIVE");
  EXPECT_FALSE(s.p.batch.abort_request);
  EXPECT_EQ(lowest_lit_line(s), 421);
}

TEST(PerspectiveCommand, TheScreenComesFromTheRefreshBufferWhenItIsOn) {
  ImageSession on;
  on.fill_pattern();
  // Copies the screen into the refresh buffer, because PERSPECTIVE SCR takes its picture from
  // there.
  for (int line = 1; line <= 480; ++line) {
    std::vector<std::uint8_t> levels(640);
    on.p.device.read_run(levels, line, 1);
    on.p.refresh.store_run(levels, line, 1);
  }
  on.run("PERSPECTIVE SCR");
  EXPECT_GT(on.lit_count(), 10000);

  ScreenFixture off(testing::kVesa640, false);
  off.fill_pattern();
  off.run("PERSPECTIVE SCR");
  const std::vector<std::uint8_t> erased = screen_of(off);
  // Without the buffer there is no picture to draw from, and the screen ends up erased.
  EXPECT_EQ(std::count(erased.begin(), erased.end(), 0), 640 * 480);
}

}  // namespace
}  // namespace vx
