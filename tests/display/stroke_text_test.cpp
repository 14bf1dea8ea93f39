/*
 * Checks the stroke font and the text drawn with it, from the font's bytes to the lit pixels. The
 * font tests look at the glyphs parsed from the bytes, each a list of pen moves and draws; the
 * drawing tests run draw_string on a 320 x 200 device and compare the lit rectangle. The expected
 * numbers fit a cell with its origin at (50, 50) and 100 units to the text size, so a capital, 100
 * units tall, is as high as the size.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "display/device.h"
#include "display/screen_probe.h"
#include "display/stroke_font.h"
#include "display/text_drawing.h"

namespace vx {
namespace {

using testing::Bounds;
using testing::lit_bounds;
using testing::lit_pixels;

Device vga320() {
  Device device;
  device.set_type(4);
  device.set_graphics_mode();
  return device;
}

bool in_font(int code) { return code <= 17 || (code >= 32 && code <= 127); }

TEST(StrokeFont, BuiltInGlyphsStayInsideTheirCell) {
  const StrokeFont& font = built_in_font();
  // The first byte is the glyph count: 18 codes from 0 to 17 and 96 from 32 to 127 make 114.
  EXPECT_EQ(built_in_font_bytes()[0], 114);
  for (int code = 0; code < 128; ++code) {
    const Glyph& glyph = font.glyph(static_cast<unsigned char>(code));
    if (!in_font(code)) {
      EXPECT_EQ(glyph.point_count, 0u) << code;
      EXPECT_EQ(glyph.advance, 50) << code;
      continue;
    }
    EXPECT_EQ(glyph.advance, 150) << code;
    EXPECT_EQ(glyph.point_count == 0, code == ' ') << code;
    auto points = font.points(glyph);
    for (std::size_t i = 0; i < points.size(); ++i) {
      const StrokePoint& p = points[i];
      // A glyph has to open with a move, or its first stroke would start wherever the pen was
      // left. Later points pass here and are checked by the next line.
      EXPECT_TRUE(p.pen == (i == 0 ? kPenMove : p.pen)) << code;
      EXPECT_TRUE(p.pen == kPenMove || p.pen == kPenDraw) << code;
      EXPECT_TRUE(p.x >= 67 && p.x <= 133) << code << " x " << p.x;
      EXPECT_TRUE(p.y >= 17 && p.y <= 150) << code << " y " << p.y;
    }
  }
  // Each entry is pen, x, y, where 3 moves and 2 draws: one five-point outline, then the crossbar
  // at y 83.
  const std::vector<StrokePoint> a{{3, 67, 50},  {2, 67, 117}, {2, 100, 150}, {2, 133, 117},
                                   {2, 133, 50}, {3, 67, 83},  {2, 133, 83}};
  auto points = font.points(font.glyph('A'));
  ASSERT_EQ(points.size(), a.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(points[i].pen, a[i].pen);
    EXPECT_EQ(points[i].x, a[i].x);
    EXPECT_EQ(points[i].y, a[i].y);
  }
  EXPECT_EQ(font.glyph(200).point_count, 0u);
}

TEST(StrokeFont, ReadsOnlyWhatTheBytesHold) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::size_t points_of_b;  // glyph 'B' (66) when it survives
  };
  // After the count, a glyph is its code, point count and advance, then three bytes a point. A
  // glyph whose points are cut short is dropped whole, but those before it stay. One with a code
  // above 127 is stepped over with its points, so that the B behind it is still found.
  const std::vector<Case> cases{
      {"empty", {}, 0},
      {"count only", {3}, 0},
      {"whole glyph", {1, 66, 1, 150, 3, 60, 60}, 1},
      {"points cut short", {1, 66, 2, 150, 3, 60, 60, 2, 70}, 0},
      {"more glyphs announced", {5, 66, 1, 150, 3, 60, 60, 67}, 1},
      {"code above 127 skipped", {2, 200, 1, 150, 3, 1, 1, 66, 1, 150, 3, 60, 60}, 1},
  };
  for (const Case& c : cases) {
    StrokeFont font(c.bytes);
    EXPECT_EQ(font.glyph('B').point_count, c.points_of_b) << c.name;
    EXPECT_EQ(font.points(font.glyph('B')).size(), c.points_of_b) << c.name;
    EXPECT_EQ(font.glyph('C').point_count, 0u) << c.name;
  }
}

TEST(TextDrawing, MeasuresTruncatedAdvances) {
  struct Case {
    std::string text;
    int size;
    int width;
  };
  // A character in the font, space included, is as wide as the size: five at 12 give 60. Codes
  // 0x14 and 0xC8 add nothing. The split literal keeps B from being read as a further hex digit of
  // the escape.
  const std::vector<Case> cases{{"AB", 9, 18},
                                {"", 9, 0},
                                {"A", 15, 15},
                                {"Ab_ 9", 12, 60},
                                {"\x14\xC8", 9, 0},
                                {"A\x14"
                                 "B",
                                 8, 16}};
  for (const Case& c : cases) EXPECT_EQ(measure_string(c.text, c.size), c.width) << c.text;
}

TEST(TextDrawing, GlyphSitsOnTheBaseLineAndTurnsWithTheAngle) {
  struct Case {
    const char* name;
    std::string text;
    int line, sample, size;
    double angle;
    Bounds bounds;
  };
  // A spans x 67 to 133, so at size 9 it starts 17 * 9 / 100 = 1 and ends 83 * 9 / 100 = 7 samples
  // from the origin: 51 to 57. The next glyph lies 9 further on, to 66.
  const std::vector<Case> cases{
      // Cap height 9 above the base line, from one sample right of the origin.
      {"A at 0", "A", 100, 50, 9, 0, {91, 100, 51, 57}},
      {"AB at 0", "AB", 100, 50, 9, 0, {91, 100, 51, 66}},
      {"descender", "g", 100, 50, 9, 0, {94, 103, 51, 57}},
      // At 90 degrees the text runs upwards and the glyph tops face left.
      {"AA at 90", "AA", 200, 100, 9, 90, {184, 199, 91, 100}},
  };
  for (const Case& c : cases) {
    // A fresh device for each case, because lit_bounds would also take in pixels left by the one
    // before.
    Device device = vga320();
    draw_string(device, c.text, c.line, c.sample, c.size, c.angle, 7);
    EXPECT_EQ(lit_bounds(device), c.bounds) << c.name;
  }
}

TEST(TextDrawing, UnderscoreIsElevenSamplesWhateverTheSize) {
  struct Case {
    int size;
    int line;
    int first_sample;
  };
  // The bar is centred on the character, so it starts at 50 + size / 2 - 5: 49 for size 9 and 65
  // for size 40.
  for (const Case& c : std::vector<Case>{{9, 101, 49}, {40, 106, 65}}) {
    Device device = vga320();
    draw_string(device, "_", 100, 50, c.size, 0, 1);
    EXPECT_EQ(lit_bounds(device), (Bounds{c.line, c.line, c.first_sample, c.first_sample + 10}))
        << c.size;
  }
}

// The drawing calls pass by returning at all; no pixels are compared.
TEST(TextDrawing, HostileArgumentsDrawWithoutHarm) {
  Device device = vga320();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  draw_string(device, "WIDE", 100, 10, 100000, 0, 1);
  draw_string(device, "NAN", 100, 10, 9, nan, 1);
  draw_string(device, "POLE", 100, 10, 9, 90.573, 1);  // cosine near -0.01
  draw_string(device, std::string(5000, 'M'), INT_MAX, INT_MIN, 30000, 180, 1);
  draw_string(device, "\xFF\x80", 50, 50, 9, 0, 1);
  erase_text_area(device, INT_MIN, INT_MAX, INT_MAX, INT_MAX, 0);
  erase_text_area(device, INT_MAX, INT_MIN, INT_MIN, INT_MIN, 0);
  // 100000 * 30000 is 3,000,000,000, more than a 32-bit int holds, so a wrapped width could come
  // out negative.
  EXPECT_GE(measure_string(std::string(100000, 'A'), 30000), 0);
}

TEST(TextDrawing, EraseAreaCoversTheTextAndClampsAtTheRightEdge) {
  struct Case {
    int sample, width;
    int last_sample;  // last erased sample
  };
  // Lines 50 - 9 - 1 .. 50 + 5.
  for (const Case& c : std::vector<Case>{{10, 20, 29}, {300, 100, 318}, {300, 20, 319}}) {
    // An area that fits ends at sample + width - 1, as 300 + 20 - 1 = 319. One that runs past the
    // edge is cut at 318.
    Device device = vga320();
    device.erase(1);
    erase_text_area(device, 50, c.sample, 9, c.width, 0);
    int wrong = 0;
    for (int line = 1; line <= device.lines(); ++line)
      for (int sample = 1; sample <= device.samples(); ++sample) {
        bool inside = line >= 40 && line <= 55 && sample >= c.sample && sample <= c.last_sample;
        // Counts pixels missed inside the area as well as those erased outside it, so a bad case
        // gives one failure and not thousands.
        wrong += device.read_pixel(line, sample) != (inside ? 0 : 1) ? 1 : 0;
      }
    EXPECT_EQ(wrong, 0) << c.sample << " + " << c.width;
  }
}

}  // namespace
}  // namespace vx
