/*
 * These tests run DISPLAY against a scripted host. A session opens an image made from a formula,
 * runs command lines as if typed, and the results are read back as screen levels, view and cursor
 * state, and messages. The expected numbers are worked out by hand from the formula, the screen
 * size and the keywords, so a change to the mapping, the window or the sampling rules shows up as
 * a wrong number. Commands in one session build on each other: limits, last window and cursor
 * carry over to the next command, so the order of the run calls matters.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command/keywords.h"
#include "scripted/image_session.h"

namespace vx {
namespace {

using testing::ImageSession;

// Wraps a braced list in a call: the commas of a bare list would split the arguments of an EXPECT
// macro, and those inside parentheses do not.
std::vector<int> run_of(std::initializer_list<int> levels) { return levels; }

// On 256 samples this gives each level from 0 to 255 once, so one line covers the full 8-bit
// range.
auto ramp = [](int, int sample) { return sample - 1; };

// With the limits at the full 8-bit range, level 255 still shows as 255. Any narrower range goes
// through the mapping of the next test, where the high limit shares a level with the value below
// it.
TEST(DisplayCommand, EightBitFullRangeKeepsOrShiftsTheLevels) {
  struct Case {
    int type;
    int divisor;
  };
  // On 16 levels the shown level is the sample divided by 16 and cut: 255 gives 15, and 15 gives
  // 0.
  for (Case c : {Case{testing::kVesa640, 1}, Case{testing::kVga, 16}}) {
    ImageSession s(c.type);
    s.open(3, 256, 8, ramp);
    s.run("DISPLAY");
    for (int line = 1; line <= 3; ++line)
      for (int sample = 1; sample <= 256; ++sample)
        ASSERT_EQ(s.pixel(line, sample), (sample - 1) / c.divisor)
            << c.type << " " << line << " " << sample;
    EXPECT_EQ(s.kept_run(2, 250, 7), s.screen_run(2, 250, 7));
    // The picture is 3 x 256, so the first line below it and the first sample to its right must
    // stay black.
    EXPECT_EQ(s.pixel(4, 1), 0);
    EXPECT_EQ(s.pixel(1, 257), 0);
  }
}

// Covers the stretch from the limits to the screen levels for each sample size. Values under the
// low limit show as 0, and values from the high limit up show the same level as the value just
// below that limit.
TEST(DisplayCommand, LimitsAndSampleSizesGiveTheMappedLevels) {
  struct Case {
    const char* what;
    int type;
    int bits;
    std::vector<std::int64_t> samples;
    const char* set;  // run before DISPLAY
    std::vector<int> levels;
  };
  // The expected levels fit a whole-number factor. A range narrower than the levels is multiplied
  // by levels / range: 256 / 90 is 2, so 99 gives (99 - 10) x 2 = 178. A wider one is divided by
  // range / levels + 1: 190 / 16 + 1 is 12, so 199 gives 189 / 12 = 15. The added 1 explains 127
  // in the millions case: 2560000 / 256 + 1 is 10001, and 1280000 / 10001 is just under 128.
  // Samples of 1 and 4 bits are scaled by their own size: 9 x 16 = 144.
  const Case cases[] = {
      {"0..254 is not full range",
       testing::kVesa640,
       8,
       {0, 1, 253, 254, 255},
       "SET HI=254",
       {0, 1, 253, 253, 253}},
      {"expand 10..100 by 2",
       testing::kVesa640,
       8,
       {0, 10, 11, 99, 100, 255},
       "SET LO=10 HI=100",
       {0, 0, 2, 178, 178, 178}},
      {"compress 10..200 by 12 on 16 levels",
       testing::kVga,
       8,
       {10, 21, 22, 199, 255},
       "SET LO=10 HI=200",
       {0, 0, 1, 15, 15}},
      {"16-bit 0..4095",
       testing::kVesa640,
       16,
       {0, 15, 16, 1600, 4095, 60000},
       "SET DNH=4095",
       {0, 0, 1, 100, 255, 255}},
      {"unsigned 16-bit 0..65535",
       testing::kVesa640,
       16,
       {0, 255, 256, 32768, 65535},
       "SET HI=65535",
       {0, 0, 1, 128, 255}},
      {"32-bit in the millions",
       testing::kVesa640,
       32,
       {0, 1000000, 2280000, 3560000, 900000000},
       "SET LO=1000000 HI=3560000",
       {0, 0, 127, 255, 255}},
      {"unsigned 32-bit across 2^31, compress by 5",
       testing::kVesa640,
       32,
       {0, 2147483000, 2147483645, 2147483647, 2147483650, 2147483655, 2147484020, 2147484024,
        4294967295},
       "SET LO=2147483000 HI=2147484024",
       {0, 0, 129, 129, 130, 131, 204, 204, 204}},
      {"unsigned 32-bit at the top, expand by 1",
       testing::kVesa640,
       32,
       {2147483648, 4294967040, 4294967167, 4294967294, 4294967295},
       "SET LO=4294967040 HI=4294967295",
       {0, 0, 127, 254, 254}},
      {"unsigned 32-bit over the whole range",
       testing::kVesa640,
       32,
       {0, 16777215, 16777216, 2147483648, 3000000000, 4294967295},
       "SET LO=0 HI=4294967295",
       {0, 0, 1, 128, 178, 255}},
      {"unsigned 32-bit on 16 levels",
       testing::kVga,
       32,
       {3000000000, 3000000015, 3000000016, 3000000255},
       "SET LO=3000000000 HI=3000000255",
       {0, 0, 1, 15}},
      {"4-bit on 256 levels", testing::kVesa640, 4, {0, 1, 9, 15, 3}, "", {0, 16, 144, 240, 48}},
      {"4-bit on 16 levels", testing::kVga, 4, {0, 1, 9, 15, 3}, "", {0, 1, 9, 15, 3}},
      {"1-bit on 256 levels",
       testing::kVesa640,
       1,
       {0, 1, 1, 0, 1, 0, 0, 1, 1},
       "",
       {0, 128, 128, 0, 128, 0, 0, 128, 128}},
      {"1-bit on 16 levels", testing::kVga, 1, {1, 0, 1}, "", {8, 0, 8}},
  };
  for (const auto& c : cases) {
    ImageSession s(c.type);
    // Both lines hold the same values and the second is checked, so a line that starts at a wrong
    // offset also shows.
    s.open(2, static_cast<int>(c.samples.size()), c.bits,
           [&](int, int sample) { return c.samples[static_cast<std::size_t>(sample - 1)]; });
    // An empty string leaves the limits as opening the image set them, which is what the 1-bit and
    // 4-bit cases rely on.
    if (*c.set != '\0') s.run(c.set);
    s.run("DISPLAY");
    EXPECT_EQ(s.screen_run(2, 1, static_cast<int>(c.levels.size())), c.levels) << c.what;
  }
}

// Samples stop at 12, below 16, so no two pixels share a level and each expected number names
// exactly one image position.
TEST(DisplayCommand, WindowKeywordsPlaceAndScaleThePicture) {
  // Each sample shows its own line and sample: level = line * 16 + sample.
  auto grid = [](int line, int sample) { return line * 16 + sample; };
  struct Case {
    const char* command;
    int screen_line;
    int screen_sample;
    std::vector<int> levels;  // a run of screen samples from (screen_line, screen_sample)
  };
  const Case cases[] = {
      {"DISPLAY", 1, 1, {17, 18, 19, 20}},
      {"DISPLAY SL 3 SS 5", 1, 1, {53, 54, 55}},
      {"DISPLAY SUB 2", 2, 1, {49, 51, 53, 55, 57, 59, 0}},
      {"DISPLAY ZOOM 3", 4, 1, {33, 33, 33, 34, 34, 34, 35}},
      {"DISPLAY ZOOM 3 SUB 2", 1, 1, {17, 19, 21}},
      {"DISPLAY FLIP", 1, 1, {129, 130, 131}},
      {"DISPLAY FLIP", 8, 1, {17, 18, 19}},
      {"DISPLAY FLIP ZOOM 2", 15, 1, {17, 17, 18}},
      {"DISPLAY FLIP ZOOM 2", 16, 1, {17, 17, 18}},
      {"DISPLAY DSL 11 DSS 21", 11, 20, {0, 17, 18, 19}},
      {"DISPLAY DSL 11 DSS 21", 10, 21, {0, 0, 0}},
      {"DISPLAY NL 2 NS 3", 2, 1, {33, 34, 35, 0}},
      {"DISPLAY SS 99", 1, 1, {17, 18}},
  };
  for (const auto& c : cases) {
    ImageSession s;
    s.open(8, 12, 8, grid);
    s.run(c.command);
    EXPECT_EQ(s.screen_run(c.screen_line, c.screen_sample, static_cast<int>(c.levels.size())),
              c.levels)
        << c.command << " at " << c.screen_line << ", " << c.screen_sample;
  }
}

// Each command moves from the window the one before it left, so these steps cannot be reordered or
// run alone.
TEST(DisplayCommand, MovesStartFromTheLastWindow) {
  ImageSession s(testing::kVga320);  // 320 x 200
  s.open(500, 700, 8, [](int line, int sample) { return (line + sample) % 256; });
  s.run("DISPLAY");
  EXPECT_EQ(s.p.view.shown.samples, 320);
  s.run("DISPLAY RIGHT");
  EXPECT_EQ(s.p.view.shown.first_sample, 321);
  EXPECT_EQ(s.pixel(1, 1), (1 + 321) % 256);
  // RIGHT without a number moves by the 320 samples shown, from 321 to 641, while DOWN takes the
  // 50. From 641 the image has 700 - 641 + 1 = 60 samples left.
  s.run("DISPLAY RIGHT DOWN 50");
  EXPECT_EQ(s.p.view.shown.first_sample, 641);
  EXPECT_EQ(s.p.view.shown.first_line, 51);
  EXPECT_EQ(s.p.view.shown.samples, 60);
  // LEFT 1000 would pass the edge and stops at sample 1; UP 7 goes from 51 to 44.
  s.run("DISPLAY LEFT 1000 UP 7");
  EXPECT_EQ(s.p.view.shown.first_sample, 1);
  EXPECT_EQ(s.p.view.shown.first_line, 44);
  EXPECT_EQ(s.p.view.area.lines, 200);
}

TEST(DisplayCommand, DisplayedAreaAndStateAreRecorded) {
  ImageSession s;
  s.open(1000, 1000, 8, ramp);
  s.run("DISPLAY ZOOM 2 DSL 100");
  EXPECT_EQ(s.p.view.shown.lines, 190);
  EXPECT_EQ(s.p.view.screen.lines, 380);
  ImageWindow expect{100, 1, 380, 640, 1, 2};
  for (const ImageWindow& area : {s.p.view.area, s.p.view.window_area}) {
    EXPECT_EQ(area.first_line, expect.first_line);
    EXPECT_EQ(area.lines, expect.lines);
    EXPECT_EQ(area.samples, expect.samples);
    EXPECT_EQ(area.zoom, expect.zoom);
  }
  EXPECT_EQ(s.pixel(479, 5), 2);
  EXPECT_EQ(s.pixel(480, 5), 0);
}

// Out-of-range keywords must neither draw outside the screen nor read outside the image. The loop
// sets loose bounds for each command; the session after it pins exact pixel counts for some of
// them.
TEST(DisplayCommand, BadValuesStayOnTheScreenAndInTheImage) {
  for (const char* command :
       {"DISPLAY SUB 0", "DISPLAY ZOOM -3", "DISPLAY SL 99999", "DISPLAY NL -1", "DISPLAY DSL 5000",
        "DISPLAY DSS -40 DSL -2", "DISPLAY ZOOM 30000", "DISPLAY SUB 32767",
        "DISPLAY NS 99999 NL 99999", "DISPLAY SS -5 SL -9", "DISPLAY ZOOM 7 DSL 470 DSS 630",
        "DISPLAY CENTER", "DISPLAY LEFT -99999"}) {
    ImageSession s;
    s.open(20, 30, 8, [](int, int) { return 9; });
    // Taken after the image is open, so its own memory is in both totals and a difference can come
    // only from the command.
    std::uint64_t held = s.p.allocator.total_held();
    s.run(command);
    // The bound is the 20 x 30 picture with each pixel enlarged to 7 x 7, the largest usable zoom
    // among these commands.
    EXPECT_LE(s.lit_count(), 20 * 30 * 49) << command;
    EXPECT_EQ(s.p.allocator.total_held(), held) << command;
  }
  ImageSession s;
  s.open(20, 30, 8, [](int, int) { return 9; });
  s.run("DISPLAY DSL 5000");
  EXPECT_EQ(s.lit_count(), 0);
  // Both factors count as 1 here, so the whole picture of 20 x 30 = 600 pixels appears.
  s.run("DISPLAY SUB 0 ZOOM -3");
  EXPECT_EQ(s.lit_count(), 600);
  // Without clearing, the 600 pixels already lit would be counted with the next picture.
  s.run("ERASE");
  s.run("DISPLAY ZOOM 7 DSL 470 DSS 630");  // 11 rows and 11 samples of room: one pixel of 7 x 7
  EXPECT_EQ(s.lit_count(), 49);
  s.run("ERASE");
  s.run("DISPLAY SL 99999");  // NL defaults from SL: nothing is left to show
  EXPECT_EQ(s.lit_count(), 0);
}

// Three ways to have nothing to show: no file selected, a buffer that was not filled, and an image
// declared with 0 lines. Each must end in its message.
TEST(DisplayCommand, MessagesEndTheCommandWithNothingDrawn) {
  testing::ScreenFixture f;
  f.run("DISPLAY");
  EXPECT_TRUE(f.host.shown("Use the 'FILE fname' command to select image"));
  ImageSession s;
  s.open(4, 4, 8, [](int, int) { return 7; });
  s.run("DISPLAY B");
  EXPECT_TRUE(s.host.shown("Buffer B is empty"));
  EXPECT_EQ(s.screen_run(1, 1, 5), run_of({0, 0, 0, 0, 0}));
  ImageSession none;
  none.open(0, 4, 8, [](int, int) { return 7; });
  none.run("DISPLAY");
  EXPECT_TRUE(none.host.shown("No lines in image"));
  EXPECT_EQ(none.p.view.shown.lines, 0);
}

TEST(DisplayCommand, KeyDuringDrawingStopsAfterTheLineAndAsksTheBatchToStop) {
  ImageSession s;
  s.open(10, 5, 8, [](int, int) { return 4; });
  s.host.press_during_drawing('x');
  s.run("DISPLAY");
  // Five lit pixels are one line of 5 samples: the line being drawn is finished before the key
  // takes effect.
  EXPECT_EQ(s.lit_count(), 5);
  EXPECT_TRUE(s.p.batch.abort_request);

  // A new session, because the first one keeps its abort request and its half-drawn screen.
  ImageSession q;
  q.open(10, 5, 8, [](int, int) { return 4; });
  q.host.press_during_drawing(17);  // Ctrl-Q lets it go on
  q.run("DISPLAY");
  EXPECT_EQ(q.lit_count(), 50);
  EXPECT_FALSE(q.p.batch.abort_request);
}

// The selection file's disk is full: a Y that cannot be kept says so.
TEST(DisplayCommand, ChoiceThatCannotBeWrittenToTheSelectionFileSaysSo) {
  ImageSession s;
  s.open(10, 5, 8, [](int, int) { return 4; });
  // Writes to /dev/full fail with a full-disk error. The stream is buffered, so the failure may
  // appear only when it is flushed, not when the line is put into it.
  s.p.batch.select_file.reset(std::fopen("/dev/full", "w"));
  ASSERT_TRUE(s.p.batch.select_file);
  s.host.type("Y");
  s.run("DISPLAY");
  EXPECT_TRUE(s.host.shown("Error writing to file : "));
  // The message from the Y answer would otherwise still be found after the N, which writes nothing
  // and so must not report an error.
  s.host.messages.clear();
  s.host.type("N");
  s.run("DISPLAY");
  EXPECT_FALSE(s.host.shown("Error writing to file"));
}

TEST(DisplayCommand, FileThatEndsEarlyStopsWithTheReadMessage) {
  ImageSession s;
  // Sixty lines of 256 samples declared, forty in the file.
  s.open(
      60, 256, 8, [](int, int) { return 3; }, "", 40 * 256);
  // With fewer bytes than the label declares there is no memory copy, so DISPLAY meets the end of
  // the file while it draws.
  EXPECT_FALSE(has_memory_copy(s.p.units));
  std::uint64_t held = s.p.allocator.total_held();
  s.run("DISPLAY");
  EXPECT_EQ(s.pixel(40, 1), 3);
  EXPECT_EQ(s.pixel(41, 1), 0);
  EXPECT_TRUE(s.host.shown("end of file"));
  EXPECT_EQ(s.p.allocator.total_held(), held);
}

TEST(DisplayCommand, LinesComeFromTheMemoryCopyWhenItExists) {
  ImageSession s;
  s.open(6, 40, 8, [](int line, int sample) { return line * 40 + sample; });
  ASSERT_TRUE(has_memory_copy(s.p.units));
  // The file changes under the open image; the copy in memory is what is shown.
  std::vector<std::uint8_t> other(testing::kLabelBytes + 6 * 40, 1);
  (void)s.scratch.write("IMAGE.IMG", other);
  s.run("DISPLAY SUB 2");
  EXPECT_EQ(s.screen_run(2, 1, 3), run_of({121, 123, 125}));
}

TEST(DisplayCommand, LinesComeFromTheFileWithoutTheMemoryCopy) {
  ImageSession s;
  // Must be turned off before the image is opened, since the copy is already there once open
  // returns. The expected run is the same as with the copy.
  s.p.units.memory_switch = false;
  s.open(6, 40, 8, [](int line, int sample) { return line * 40 + sample; });
  EXPECT_FALSE(has_memory_copy(s.p.units));
  s.run("DISPLAY SUB 2");
  EXPECT_EQ(s.screen_run(2, 1, 3), run_of({121, 123, 125}));
}

TEST(DisplayCommand, AutosetSamplesTheImageAndKeepsTheLimits) {
  ImageSession s;
  // Every sample that AUTOSET counts is its sample number / 10 (0 .. 24 over 250 samples).
  s.open(101, 250, 8, [](int, int sample) { return 100 + (sample - 2) / 10; });
  s.run("DISPLAY AUTOSET");
  // 11 lines x 25 counted samples; 5 % of 101 x 250 / 100 is 12: two bins from each end.
  EXPECT_EQ(s.p.view.dn_low, 102);
  EXPECT_EQ(s.p.view.dn_high, 122);
  EXPECT_TRUE(s.host.shown("DN low :   102   DN high :   122     "));
  // A plain DISPLAY keeps the limits AUTOSET found. Sample 2 holds 100, below the low limit of
  // 102, and shows as 0.
  s.run("DISPLAY");
  EXPECT_EQ(s.p.view.dn_low, 102);
  EXPECT_EQ(s.pixel(1, 2), 0);
  s.run("DISPLAY AUTOSET 80");  // limited to 49 %
  // Cutting 49 % from both ends leaves almost nothing between them, and the limits end up one
  // value apart.
  EXPECT_EQ(s.p.view.dn_low, 113);
  EXPECT_EQ(s.p.view.dn_high, 114);
}

TEST(DisplayCommand, AutosetReadsAStoredHistogram) {
  std::vector<std::uint8_t> counts(1024, 0);
  // Stores a count as four bytes, lowest first, at four times the bin number; 256 bins fill the
  // 1024 bytes.
  auto put = [&](int bin, std::uint32_t count) {
    for (int b = 0; b < 4; ++b) counts[std::size_t(bin * 4 + b)] = std::uint8_t(count >> (8 * b));
  };
  // 5 % of the 2000 samples is 100. Bin 40 holds 50 and bin 41 brings the sum to 1000, so the low
  // limit is the next bin, 42. From the top, bin 200 alone passes 100, so the high limit is 199.
  put(40, 50);
  put(41, 950);
  put(200, 1000);
  // 2 lines x 1000 samples; the histogram is the record after the image.
  std::string label = testing::image_label(2, 1000, 8, "^IMAGE_HISTOGRAM = 3\r\n");
  // The image holds nothing but 90, so limits of 42 and 199 can only come from the stored counts.
  std::vector<std::uint8_t> image(2000, 90);
  image.resize(2048, 0);
  image.insert(image.end(), counts.begin(), counts.end());
  ImageSession s;
  s.open_file(testing::labelled_file(label, testing::kLabelBytes, image), 8);
  s.run("DISPLAY AUTO 5");
  EXPECT_EQ(s.p.view.dn_low, 42);
  EXPECT_EQ(s.p.view.dn_high, 199);
}

// With one value in the whole image both limits would be 4000. The high limit is kept one above
// the low, so the range is never 0, and the value itself shows as 0.
TEST(DisplayCommand, AutosetOfWiderSamplesKeepsARangeOfOneValue) {
  ImageSession s;
  s.open(2, 3, 16, [](int, int) { return 4000; });
  s.run("SET DNH=4095");
  s.run("DISPLAY AUTOSET");
  EXPECT_FALSE(s.host.shown("AUTOset only works on 8-bit images."));
  EXPECT_TRUE(s.host.shown("DN low :  4000   DN high :  4001     "));
  EXPECT_EQ(s.p.view.dn_low, 4000);
  EXPECT_EQ(s.p.view.dn_high, 4001);
  EXPECT_EQ(s.pixel(1, 1), 0);
}

// AUTOSET samples lines 1 and 11 and samples 2 and 12 of these 21 x 21 images.
TEST(DisplayCommand, AutosetOfUnsigned32BitSamplesFindsTheValuesWritten) {
  // The sampled values lie above 2^31, where a signed 32-bit reading would turn them negative and
  // change both limits. The last case stays below 2^32: 4294900000 + 21021 is 4294921021.
  struct Case {
    std::int64_t base;  // sample (l, s) is base + 1000 l + s, or base alone
    bool constant;
    const char* message;
    std::int64_t low, high;
    int level_at_11_12;
  } cases[] = {
      {4000000000, true, "DN low : 4000000000   DN high : 4000000001     ", 4000000000, 4000000001,
       0},
      {2147483000, false, "DN low : 2147484002   DN high : 2147494012     ", 2147484002, 2147494012,
       250},
      {4294900000, false, "DN low : 4294901002   DN high : 4294911012     ", 4294901002, 4294911012,
       250},
  };
  for (const Case& c : cases) {
    ImageSession s;
    s.open(21, 21, 32, [&c](int line, int sample) {
      return c.constant ? c.base : c.base + 1000 * line + sample;
    });
    s.run("DISPLAY AUTO 0");
    EXPECT_TRUE(s.host.shown(c.message)) << c.message;
    EXPECT_EQ(s.p.view.dn_low, c.low);
    EXPECT_EQ(s.p.view.dn_high, c.high);
    EXPECT_EQ(s.pixel(1, 2), 0) << c.message;
    EXPECT_EQ(s.pixel(11, 12), c.level_at_11_12) << c.message;
  }
}

TEST(DisplayCommand, CursorAfterSubsampleAndZoomGivesImagePositions) {
  ImageSession s;
  s.open(1000, 1000, 8, ramp);
  s.run("DISPLAY SL 500 SS 200 ZOOM 2");
  s.run("CURSOR DSL 101 DSS 51");
  // Zoom divides the distance from the corner: 500 + 100 / 2 = 550 and 200 + 50 / 2 = 225.
  EXPECT_EQ(s.p.cursor.image_line, 550);
  EXPECT_EQ(s.p.cursor.image_sample, 225);
  s.run("DISPLAY SUB 4 DSL 10 DSS 20");
  s.run("CURSOR DSL 20 DSS 21");
  // Subsampling multiplies it: (20 - 10) x 4 + 1 = 41 and (21 - 20) x 4 + 1 = 5.
  EXPECT_EQ(s.p.cursor.image_line, 41);
  EXPECT_EQ(s.p.cursor.image_sample, 5);
  // Centring puts that image point in the middle of the window.
  s.run("DISPLAY CENTER");
  EXPECT_EQ(s.p.view.shown.first_line, 1);
  s.run("CURSOR DSL 300 DSS 300");
  s.run("DISPLAY CENTER");
  EXPECT_EQ(s.p.view.shown.first_line, 300 - 240);
  EXPECT_EQ(s.p.view.shown.first_sample, 1);
  EXPECT_EQ(s.p.cursor.screen_line, 241);
}

TEST(DisplayCommand, CursorKeywordPlacesTheCorner) {
  ImageSession s;
  s.open(4, 4, 8, [](int, int) { return 5; });
  s.host.type("3.");  // from the centre, one step down and right
  s.run("DISPLAY CURSOR");
  EXPECT_EQ(s.p.view.screen.first_line, 256);
  EXPECT_EQ(s.p.view.screen.first_sample, 336);
  EXPECT_EQ(s.pixel(256, 336), 5);
  EXPECT_EQ(s.pixel(255, 336), 0);
}

TEST(DisplayCommand, SourceWritesTheBrowseFileForTheTileUnderTheCursor) {
  ImageSession s;
  s.open(4, 4, 8, [](int, int) { return 5; });
  s.p.units.descriptor.source_file = "FFXX.LBL";
  s.p.units.current_file = "D:\\MOSAIC\\BROWSE.IMG";
  s.p.cursor.image_line = 300;
  s.p.cursor.image_sample = 700;
  s.p.state.browse_file = s.scratch.file("BROWSE.CMD");
  s.run("DISPLAY SOURCE");
  std::ifstream in(s.p.state.browse_file);
  std::stringstream text;
  text << in.rdbuf();
  // The directory comes from the current file. The start values centre the point on the screen:
  // 352 - 240 = 112 and 480 - 320 = 160.
  EXPECT_EQ(text.str(), "file D:\\MOSAIC\\FF22.LBL \ndisp sl 112 ss 160\n");
  EXPECT_EQ(s.p.cursor.image_line, 352);
  EXPECT_EQ(s.p.cursor.image_sample, 480);
  EXPECT_EQ(s.p.view.source_factor, 8);
  EXPECT_EQ(s.lit_count(), 0);
}

TEST(DisplayCommand, SourceOpensTheSourceAndShowsItAroundTheCursor) {
  ImageSession s;
  s.open(4, 4, 8, [](int, int) { return 5; });
  std::vector<std::uint8_t> source;
  for (int line = 1; line <= 600; ++line)
    for (int sample = 1; sample <= 900; ++sample)
      source.push_back(static_cast<std::uint8_t>((line + sample) % 256));
  const std::string source_path = s.scratch.write(
      "SOURCE.IMG",
      testing::labelled_file(testing::image_label(600, 900, 8), testing::kLabelBytes, source));
  s.p.units.descriptor.source_file = source_path;
  s.p.units.descriptor.sampling_factor = 2;
  s.p.cursor.image_line = 200;
  s.p.cursor.image_sample = 300;
  s.p.state.browse_file = s.scratch.file("BROWSE.CMD");
  s.p.batch.prompt = false;
  s.run("DISPLAY SOURCE");
  // DISPLAY SOURCE leaves its commands to a batch, so the picture appears only after some cycles.
  // The bound of five keeps a batch that does not end from hanging the test.
  for (int cycle = 0; cycle < 5 && s.p.batch.active(); ++cycle) (void)run_one_cycle(s.p);
  EXPECT_FALSE(s.p.batch.active());
  EXPECT_EQ(s.p.units.unit[0].lines, 600);
  // 200 x 2 - 480 / 2 and 300 x 2 - 640 / 2.
  EXPECT_EQ(s.p.view.shown.first_line, 160);
  EXPECT_EQ(s.p.view.shown.first_sample, 280);
  EXPECT_EQ(s.pixel(1, 1), (160 + 280) % 256);
  EXPECT_EQ(s.p.cursor.image_line, 400);
}

TEST(DisplayCommand, SourceNeedsANameAndAWritableFile) {
  ImageSession s;
  s.open(4, 4, 8, [](int, int) { return 5; });
  s.run("DISPLAY SOURCE");
  EXPECT_TRUE(s.host.shown("No source file specified in label"));
  s.p.units.descriptor.source_file = "X.IMG";
  // The directory does not exist, so the command file cannot be created even though a source name
  // is now given.
  s.p.state.browse_file = s.scratch.file("missing/dir/BROWSE.CMD");
  s.run("DISPLAY SOURCE");
  EXPECT_TRUE(s.host.shown("File can not be opened. Use SET BROWSE filename"));
}

TEST(DisplayCommand, RefreshRedrawsAfterErase) {
  ImageSession s;
  s.open(30, 40, 8, [](int line, int sample) { return line + sample; });
  s.run("DISPLAY ZOOM 2 DSL 5 DSS 7");
  // A copy, because the levels belong to the device and the ERASE below changes them.
  std::vector<std::uint8_t> before(s.p.device.frame().levels.begin(),
                                   s.p.device.frame().levels.end());
  s.run("ERASE");
  EXPECT_EQ(s.lit_count(), 0);
  s.run("REFRESH");
  EXPECT_TRUE(std::equal(before.begin(), before.end(), s.p.device.frame().levels.begin()));
}

TEST(DisplayCommand, NoPromptWaitsForAKey) {
  ImageSession s;
  s.open(2, 2, 8, [](int, int) { return 5; });
  s.host.type("xy");
  s.run("DISPLAY NOPROMPT");
  // Of the two keys typed, the wait has used up x, so the next one read is y.
  EXPECT_EQ(s.host.read_key(), 'y');
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// Y or y writes the image's path to the list. Q, q and Escape (27) ask the batch to stop, and n or
// Enter does neither.
TEST(DisplayCommand, SelectionQuestionAfterEachPicture) {
  struct Case {
    char key;
    bool selected;
    bool abort;
  };
  for (Case c : {Case{'Y', true, false}, Case{'y', true, false}, Case{'n', false, false},
                 Case{'Q', false, true}, Case{'q', false, true}, Case{27, false, true},
                 Case{'\r', false, false}}) {
    testing::ImageSession s;
    s.open(2, 2, 8, [](int, int) { return 5; });
    std::string list = s.scratch.file("CHOSEN.SEL");
    s.p.batch.select_file.reset(std::fopen(list.c_str(), "w"));
    s.host.type(std::string(1, c.key));
    s.run("DISPLAY");
    // Closes the list before it is read back; until then the line may sit in the stream's buffer
    // and the file look empty.
    s.p.batch.select_file.reset();
    EXPECT_TRUE(s.host.shown("Select this image (Y=Yes N=No (default) Q=Quit) ?"));
    std::ifstream in(list);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), c.selected ? s.p.units.current_file + "\n" : "") << int(c.key);
    EXPECT_EQ(s.p.batch.abort_request, c.abort) << int(c.key);
  }
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// The key must stop more than the drawing: the batch line after DISPLAY must not run either.
TEST(DisplayCommand, KeyDuringDrawingEndsTheRunningBatch) {
  testing::ImageSession s;
  s.open(10, 5, 8, [](int, int) { return 4; });
  std::string batch = s.scratch.file("RUN.CMD");
  std::FILE* file = std::fopen(batch.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs("DISPLAY\nSET LO=7\n", file);
  // Closed first so that both lines are on disk when BATCH reads them.
  std::fclose(file);
  s.host.press_during_drawing(' ');
  s.run("BATCH " + batch);
  for (int cycle = 0; cycle < 4 && s.p.batch.active(); ++cycle) run_one_cycle(s.p);
  EXPECT_FALSE(s.p.batch.active());
  // SET LO=7 was the second line of the batch; a low limit still at 0 shows that it did not run.
  EXPECT_EQ(s.p.view.dn_low, 0);
  EXPECT_EQ(s.screen_run(1, 1, 6), run_of({4, 4, 4, 4, 4, 0}));
  EXPECT_EQ(s.pixel(2, 1), 0);
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// Run once with the memory copy and once reading from the file, as both must pick the same sample
// positions along a line of 70000 samples.
TEST(DisplayCommand, AutosetCountsTheSameSamplesAcrossWideLines) {
  for (bool memory : {true, false}) {
    testing::ImageSession s;
    s.p.units.memory_switch = memory;
    // Only the counted positions (2, 12, 22, ...) hold 200; a miscounted one shows 10.
    s.open(3, 70000, 8, [](int, int sample) { return sample % 10 == 2 ? 200 : 10; });
    s.run("DISPLAY AUTOSET");
    // All counted samples fall into bin 200, so the low limit passes it to 201, and the high limit
    // is kept one above that.
    EXPECT_EQ(s.p.view.dn_low, 201) << memory;
    EXPECT_EQ(s.p.view.dn_high, 202) << memory;
  }
}

}  // namespace
}  // namespace vx
