// The processing commands on pictures put on the screen by DISPLAY of tiny
// images: the levels they leave, on the screen and in the refresh buffer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripted/image_session.h"

namespace vx {
namespace {

using testing::ImageSession;
using Picture = std::vector<std::vector<int>>;

// 7 x 7 of level 40 with 200 in the middle.
auto spot = [](int line, int sample) { return line == 4 && sample == 4 ? 200 : 40; };

Picture shown(const ImageSession& s, int lines, int samples) {
  Picture picture;
  for (int line = 1; line <= lines; ++line) picture.push_back(s.screen_run(line, 1, samples));
  return picture;
}

// What the screen shows after the command, and again after the screen is
// cleared and REFRESH draws it from the refresh buffer.
void expect_after(ImageSession& s, const std::string& command, const Picture& expected) {
  s.run(command);
  // The size to compare comes from the expected picture itself, so it needs at least one row, and
  // all its rows must be equally long.
  const int lines = static_cast<int>(expected.size());
  const int samples = static_cast<int>(expected[0].size());
  EXPECT_EQ(shown(s, lines, samples), expected) << command;
  // Blanking the area first means the second comparison can match only if REFRESH really redraws
  // it. A command that changed the screen but left the refresh buffer as it was would fail there.
  s.p.device.fill_rectangle(1, 1, lines, samples, 0);
  s.run("REFRESH");
  EXPECT_EQ(shown(s, lines, samples), expected) << command << ", then REFRESH";
}

Picture spot_with(const std::vector<int>& line3, const std::vector<int>& line4) {
  Picture p(7, std::vector<int>(7, 40));
  p[2] = line3;
  p[3] = line4;
  p[4] = line3;
  return p;
}

Picture spot_with(const std::vector<int>& line4) {
  Picture p(7, std::vector<int>(7, 40));
  p[3] = line4;
  return p;
}

TEST(EnhanceCommand, EachOperationOnABrightSpot) {
  const std::vector<int> flat(7, 40);
  struct Case {
    std::string command;
    Picture expected;
  };
  // The MEAN levels follow from the window: 3 x 3 gives (8 x 40 + 200) / 9 = 57.8, so 58; 5 x 5
  // gives 1160 / 25 = 46.4, so 46; 7 x 7 gives 2120 / 49 = 43.3, so 43. A margin half a window
  // wide keeps its level, which leaves the centre alone to change for 7 x 7. The number 99999
  // gives the same result as none.
  const Case cases[] = {
      {"ENHANCE MEAN", spot_with({40, 40, 58, 58, 58, 40, 40}, {40, 40, 58, 58, 58, 40, 40})},
      {"ENHANCE MEAN 1", spot_with({40, 40, 46, 46, 46, 40, 40}, {40, 40, 46, 46, 46, 40, 40})},
      {"ENHANCE MEAN 2", spot_with({40, 40, 40, 43, 40, 40, 40})},
      {"ENHANCE MEAN 99999", spot_with({40, 40, 58, 58, 58, 40, 40}, {40, 40, 58, 58, 58, 40, 40})},
      {"ENHANCE EDGE", spot_with({40, 40, 40, 200, 40, 40, 40})},
      {"ENHANCE EDGE 1", spot_with({40, 40, 255, 255, 255, 40, 40},
                                   {40, 40, 255, 255, 255, 40, 40})},
      {"ENHANCE EDGE 7", spot_with({40, 40, 40, 200, 40, 40, 40})},
      {"ENHANCE CON", [] {
         // Nine times a sample less the sum of its 3 x 3 window is 360 - 360 = 0 on flat ground,
         // which blackens the inner 5 x 5. Next to the spot it is 360 - 520 = -160, held at 0, and
         // at the spot 1280, held at 255.
         Picture p(7, std::vector<int>{40, 0, 0, 0, 0, 0, 40});
         p[0] = p[6] = std::vector<int>(7, 40);
         p[3][3] = 255;
         return p;
       }()},
      // 9 x 200 - 520 = 1280 keeps its low 8 bits, 0; -160 gives 96.
      {"ENHANCE CON 1", [] {
         Picture p(7, std::vector<int>{40, 0, 0, 0, 0, 0, 40});
         p[0] = p[6] = std::vector<int>(7, 40);
         p[2] = p[4] = {40, 0, 96, 96, 96, 0, 40};
         p[3] = {40, 0, 96, 0, 96, 0, 40};
         return p;
       }()},
      {"ENHANCE MEDIAN", Picture(7, flat)},
      {"ENHANCE UNSHARP", spot_with({40, 40, 28, 28, 28, 40, 40}, {40, 40, 28, 255, 28, 40, 40})},
      {"ENHANCE LOG", [] {
         // Both levels fit 40 x ln(1 + level), rounded: 148.5 becomes 149 and 212.1 becomes 212.
         Picture p(7, std::vector<int>(7, 149));
         p[3][3] = 212;
         return p;
       }()},
      {"ENHANCE LOG 0", Picture(7, std::vector<int>(7, 0))},
      {"ENHANCE POWER", [] {
         // The levels fit level x level / 255 with the fraction dropped: 1600 / 255 = 6.3 gives 6,
         // and 40000 / 255 = 156.9 gives 156.
         Picture p(7, std::vector<int>(7, 6));
         p[3][3] = 156;
         return p;
       }()},
      {"ENHANCE POWER 1", spot_with({40, 40, 40, 200, 40, 40, 40})},
      {"ENHANCE STAIR", [] {
         Picture p(7, std::vector<int>(7, 32));
         p[3][3] = 192;
         return p;
       }()},
      // The first keyword in the order of precedence decides, wherever it stands.
      {"ENHANCE LOG 40 MEAN 2", spot_with({40, 40, 40, 43, 40, 40, 40})},
      {"ENHANCE", spot_with({40, 40, 40, 200, 40, 40, 40})},
  };
  for (const Case& c : cases) {
    ImageSession s;
    s.open(7, 7, 8, spot);
    s.run("DISPLAY");
    expect_after(s, c.command, c.expected);
    // Some cases expect the picture unchanged, which a command that did nothing would also
    // produce. Looking at the last message tells the two apart.
    EXPECT_TRUE(s.host.messages.empty() || s.host.messages.back() != "Not implemented yet.");
  }
}

// On a black ground only the spot moves: 200 / 8 lines up is past the
// second line of the area, where it stops. Later lines land on it as well.
TEST(EnhanceCommand, SmearMovesBrightPixelsUp) {
  struct Case {
    int ground, subsample, expected_line2, expected_line1;
  };
  for (const Case& c : {Case{0, 1, 200, 0}, Case{40, 1, 40, 40}}) {
    ImageSession s;
    s.open(7, 7, 8,
           [&](int line, int sample) { return line == 4 && sample == 4 ? 200 : c.ground; });
    s.run("DISPLAY");
    s.run("ENHANCE SMEAR");
    EXPECT_EQ(s.pixel(2, 4), c.expected_line2) << c.ground;
    EXPECT_EQ(s.pixel(1, 4), c.expected_line1) << c.ground;
    EXPECT_EQ(s.pixel(4, 4), 200);
    EXPECT_EQ(s.kept_run(2, 1, 7), s.screen_run(2, 1, 7));
  }
}

TEST(EnhanceCommand, TorvekLeavesItsFrame) {
  ImageSession s;
  s.open(7, 7, 8, spot);
  s.run("DISPLAY");
  s.run("ENHANCE TORVEK");
  EXPECT_EQ(s.screen_run(1, 1, 7), std::vector<int>(7, 40));
  EXPECT_EQ(s.screen_run(7, 1, 7), std::vector<int>(7, 40));
  // In line 4 (t = 3) the spot's window is shifted 9 samples: its bright
  // centre keeps its level, the others stay flat.
  EXPECT_EQ(s.screen_run(4, 1, 7), (std::vector<int>{40, 40, 40, 200, 40, 40, 40}));
}

TEST(EnhanceCommand, KeyAfterTheFirstOutputLineStopsWithOneLineFiltered) {
  ImageSession s;
  s.open(7, 7, 8, [](int line, int sample) { return line == 2 && sample == 4 ? 200 : 40; });
  s.run("DISPLAY");
  s.host.press_during_drawing('x', 1);
  s.run("ENHANCE EDGE 1");
  // Line 2 is the first output line; line 3 would have turned bright too.
  EXPECT_EQ(s.screen_run(2, 1, 7), (std::vector<int>{40, 40, 255, 255, 255, 40, 40}));
  EXPECT_EQ(s.screen_run(3, 1, 7), std::vector<int>(7, 40));
  // An interrupted command must still leave the finished line the same in the buffer as on the
  // screen.
  EXPECT_EQ(s.kept_run(2, 1, 7), s.screen_run(2, 1, 7));
}

TEST(EnhanceCommand, SortOrdersTheGreysOfAReversedPalette) {
  ImageSession s;
  // Held by value, so the commands below cannot change the palette that serves as the reference.
  const PaletteColours grey = s.p.device.palette_in_force();
  s.run("NEGATIVE");
  EXPECT_EQ(s.p.device.palette_in_force()[0], grey[255]);
  s.run("ENHANCE SORT");
  EXPECT_EQ(s.p.device.palette_in_force(), grey);
}

TEST(PointCommands, LevelsOfTheSpotAfterEachCommand) {
  struct Case {
    std::string command;
    int flat, bright;
  };
  // The default step is 26, giving 40 + 26 = 66 and 200 + 26 = 226; 0, -5 and 2147483647 fall back
  // to it, while 300 is accepted and drives the levels to the end of the range. MASK LO 40
  // blackens level 40 itself, so the threshold is included, and so is HI 200. When LO and HI are
  // both given, the 200 stays, so HI has no effect there.
  const Case cases[] = {
      {"BRIGHTEN", 66, 226},
      {"BRIGHTEN 0", 66, 226},
      {"BRIGHTEN -5", 66, 226},
      {"BRIGHTEN 20", 60, 220},
      {"BRIGHTEN 300", 255, 255},
      {"BRIGHTEN 2147483647", 66, 226},
      {"DARKEN", 14, 174},
      {"DARKEN 300", 0, 0},
      {"DARKEN SCR", 14, 174},
      {"MASK LO 40", 0, 200},
      {"MASK LO 10 HI 200", 40, 200},
      {"MASK HI 200", 40, 255},
      {"MASK HI 200 WITH 300", 40, 255},
      {"MASK HI 100 WITH 7", 40, 7},
      {"MASK LO", 40, 200},
      {"MASK LO 40 WITH -9", 0, 200},
  };
  for (const Case& c : cases) {
    ImageSession s;
    s.open(7, 7, 8, spot);
    s.run("DISPLAY");
    Picture expected(7, std::vector<int>(7, c.flat));
    expected[3][3] = c.bright;
    expect_after(s, c.command, expected);
  }
}

TEST(PointCommands, SixteenLevelsDefaultToTwo) {
  ImageSession s(testing::kVga);
  s.open(7, 7, 8, spot);  // levels 2 and 12
  s.run("DISPLAY");
  s.run("BRIGHTEN");
  EXPECT_EQ(s.screen_run(4, 3, 3), (std::vector<int>{4, 14, 4}));
  s.run("BRIGHTEN 300");
  EXPECT_EQ(s.screen_run(4, 3, 3), (std::vector<int>{15, 15, 15}));
}

TEST(PointCommands, ScreenKeywordReachesPastThePicture) {
  ImageSession s;
  s.open(7, 7, 8, spot);
  s.run("DISPLAY");
  s.run("BRIGHTEN 10");
  EXPECT_EQ(s.pixel(100, 100), 0);
  s.run("BRIGHTEN 10 SCR");
  EXPECT_EQ(s.pixel(100, 100), 10);
  EXPECT_EQ(s.pixel(480, 640), 10);
  // The spot was raised by both commands, 200 + 10 + 10, whereas the samples outside the picture
  // got the second step alone.
  EXPECT_EQ(s.pixel(4, 4), 220);
}

TEST(PointCommands, MaskWithoutThresholdIsRefused) {
  ImageSession s;
  s.open(7, 7, 8, spot);
  s.run("DISPLAY");
  s.run("MASK WITH 3");
  EXPECT_TRUE(s.host.shown("Invalid Parameters"));
  // WITH gives a replacement level but no threshold to apply it to, so the buffer must still hold
  // the displayed levels.
  EXPECT_EQ(s.kept_run(4, 3, 3), (std::vector<int>{40, 200, 40}));
}

TEST(PointCommands, NegativeReversesTheSixteenColours) {
  ImageSession s(testing::kVga);
  const PaletteColours before = s.p.device.palette_in_force();
  s.run("NEGATIVE");
  const PaletteColours& after = s.p.device.palette_in_force();
  for (std::size_t k = 0; k < 16; ++k) EXPECT_EQ(after[k], before[15 - k]) << k;
  s.run("NEGATIVE");
  // Reversing twice must restore the whole palette, including the entries past the sixteen checked
  // one by one.
  EXPECT_EQ(s.p.device.palette_in_force(), before);
}

TEST(SlantCommand, LinesLeanOneSampleEachAndWrap) {
  for (const char* command : {"SLANT", "SLANT LEFT"}) {
    ImageSession s;
    s.open(12, 10, 8, [](int, int sample) { return sample * 10; });
    s.run("DISPLAY");
    expect_after(s, command, [&] {
      Picture p;
      const bool left = std::string(command) == "SLANT LEFT";
      for (int r = 0; r < 12; ++r) {
        std::vector<int> row;
        // Line r + 1 is shifted by r samples. The remainder of a negative number is negative in
        // C++, hence the added 10: for x = 0, r = 1 the right lean gives (-1 + 10) % 10 = 9, level
        // 100, while the left lean gives 1, level 20.
        for (int x = 0; x < 10; ++x)
          row.push_back(10 * (1 + (left ? (x + r) % 10 : ((x - r) % 10 + 10) % 10)));
        p.push_back(row);
      }
      return p;
    }());
    EXPECT_EQ(s.screen_run(11, 1, 10), s.screen_run(1, 1, 10));
  }
}

}  // namespace
}  // namespace vx
