/*
 * Exercises the display device through its stored pixels: lines, boxes, runs, dots and rectangles,
 * then the choice of display type, the text sizes and the palettes. Positions are a line and a
 * sample, both counted from 1, and drawing beyond the screen is clipped. A type has to be set
 * before graphics mode is entered, since the mode takes its size, colour count and palette from
 * the type. Most drawing cases use a small 320 x 200 screen and compare the exact set of lit
 * pixels, while the mode cases attach a scripted host.
 */
#include "display/device.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "display/screen_probe.h"
#include "support/scripted_host.h"

namespace vx {
namespace {

using testing::lit_pixels;
using testing::Pixel;

Device small_screen() {
  Device device;
  device.set_type(4);  // vga320: 320 x 200, 256 levels
  device.set_graphics_mode();
  return device;
}

TEST(DeviceLine, DrawsExactPixelSets) {
  struct Case {
    const char* name;
    int line1, sample1, line2, sample2;
    std::set<Pixel> pixels;
  };
  const std::vector<Case> cases{
      {"flat", 2, 1, 2, 4, {{2, 1}, {2, 2}, {2, 3}, {2, 4}}},
      {"shallow", 1, 1, 2, 5, {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}}},
      {"steep", 1, 1, 4, 2, {{1, 1}, {2, 1}, {3, 1}, {4, 2}}},
      {"steep reversed", 4, 2, 1, 1, {{4, 2}, {3, 2}, {2, 2}, {1, 1}}},
      {"diagonal", 1, 1, 3, 3, {{1, 1}, {2, 2}, {3, 3}}},
      {"up and left", 3, 5, 1, 1, {{3, 5}, {3, 4}, {2, 3}, {2, 2}, {1, 1}}},
      {"single point", 3, 3, 3, 3, {{3, 3}}},
  };
  for (const Case& c : cases) {
    // A new screen for each case, so pixels of the previous line cannot count.
    Device device = small_screen();
    device.draw_line(c.line1, c.sample1, c.line2, c.sample2, 9);
    EXPECT_EQ(lit_pixels(device), c.pixels) << c.name;
  }
}

// The accumulator stepped literally, one pixel after the other.
std::set<Pixel> reference_line(int a, int b, int c, int d, int lines, int samples) {
  // Steps the whole line, including the part off the screen, and drops pixels only when plotting.
  // The accumulator thus arrives at the edge with the value it would have on an endless screen,
  // which is what a clipped line must reproduce.
  std::set<Pixel> out;
  auto plot = [&](long long line, long long sample) {
    if (line >= 1 && line <= lines && sample >= 1 && sample <= samples)
      out.insert({static_cast<int>(line), static_cast<int>(sample)});
  };
  // The wide type keeps differences and sums from overflowing for far ends.
  long long dl = c - a, ds = d - b, e = 0;
  long long line = a, sample = b;
  // Equal lengths take the other branch, with samples as the major direction. A single point also
  // goes there: its loop runs once and plots one pixel.
  if (std::llabs(ds) < std::llabs(dl)) {
    for (long long step = 0; step <= std::llabs(dl); ++step, line += dl < 0 ? -1 : 1) {
      e += std::llabs(ds);
      if (e > std::llabs(dl)) {
        e -= std::llabs(dl);
        sample += ds < 0 ? -1 : 1;
      }
      plot(line, sample);
    }
  } else {
    for (long long step = 0; step <= std::llabs(ds); ++step, sample += ds < 0 ? -1 : 1) {
      e += std::llabs(dl);
      if (e > std::llabs(ds)) {
        e -= std::llabs(ds);
        line += dl < 0 ? -1 : 1;
      }
      plot(line, sample);
    }
  }
  return out;
}

TEST(DeviceLine, MatchesTheSteppedAccumulatorOnAndOffTheScreen) {
  // The list mixes both directions, steep and flat slopes, and ends off one or more edges. The
  // last two lines miss the screen altogether and must light nothing.
  const std::vector<std::vector<int>> lines{
      {10, 10, 150, 37},     {150, 37, 10, 10},    {5, 300, 190, 2},    {-40, -70, 230, 400},
      {-9000, 17, 120, 160}, {199, -5000, 3, 321}, {100, 100, 100, -3}, {1, 1, 200, 320},
      {50, 60, 51, 260},     {-3, -3, -3, 400},    {7, 400, 9, 500}};
  for (const auto& l : lines) {
    Device device = small_screen();
    device.draw_line(l[0], l[1], l[2], l[3], 1);
    EXPECT_EQ(lit_pixels(device), reference_line(l[0], l[1], l[2], l[3], 200, 320))
        << l[0] << "," << l[1] << " - " << l[2] << "," << l[3];
  }
}

TEST(DeviceLine, FarEndsCostOnlyTheScreenPart) {
  Device device = small_screen();
  // The difference of these ends is 4294967295, which does not fit an int, and stepping through
  // every pixel would take over four billion steps. Both differences are equal, so line and sample
  // stay the same and pixels 1,1 to 200,200 remain.
  device.draw_line(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 2);
  std::set<Pixel> diagonal;
  for (int i = 1; i <= 200; ++i) diagonal.insert({i, i});
  EXPECT_EQ(lit_pixels(device), diagonal);
}

TEST(DeviceLine, BoxDrawsTwoOrFourSides) {
  for (bool closed : {false, true}) {
    Device device = small_screen();
    device.draw_box(2, 2, 5, 6, 3, closed);
    std::set<Pixel> expected;
    for (int s = 2; s <= 6; ++s) expected.insert({5, s});
    for (int l = 2; l <= 5; ++l) expected.insert({l, 2});
    if (closed) {
      for (int s = 2; s <= 6; ++s) expected.insert({2, s});
      for (int l = 2; l <= 5; ++l) expected.insert({l, 6});
    }
    EXPECT_EQ(lit_pixels(device), expected) << closed;
  }
}

TEST(DeviceClipping, DropsWritesOutsideAndReadsZero) {
  Device device = small_screen();
  for (Pixel p : std::vector<Pixel>{{0, 1}, {1, 0}, {201, 1}, {1, 321}, {-7, -7}})
    device.write_pixel(p.first, p.second, 5);
  EXPECT_TRUE(lit_pixels(device).empty());

  // Erasing to 4 makes the difference visible: a read off the screen gives 0 and not the
  // background level.
  device.erase(4);
  EXPECT_EQ(device.read_pixel(0, 5), 0);
  EXPECT_EQ(device.read_pixel(200, 321), 0);
  EXPECT_EQ(device.read_pixel(200, 320), 4);

  // Runs hanging over either edge keep the part on the screen.
  device.erase(0);
  const std::vector<std::uint8_t> run{1, 2, 3, 4, 5};
  device.write_run(run, 10, -1);
  device.write_run(run, 11, 318);
  device.write_run(run, 201, 1);
  // Filled with 99 to show that places off the screen are overwritten with 0 and not left alone.
  std::vector<std::uint8_t> back(5, 99);
  device.read_run(back, 10, -1);
  EXPECT_EQ(back, (std::vector<std::uint8_t>{0, 0, 3, 4, 5}));
  device.read_run(back, 11, 318);
  EXPECT_EQ(back, (std::vector<std::uint8_t>{1, 2, 3, 0, 0}));
  device.read_run(back, 0, 1);
  EXPECT_EQ(back, (std::vector<std::uint8_t>(5, 0)));
  // Three pixels are left from each of the two runs that touch the screen.
  EXPECT_EQ(lit_pixels(device).size(), 6u);

  device.fill_rectangle(-100000, -100000, 2000000, 2000000, 8);
  EXPECT_EQ(lit_pixels(device).size(), 320u * 200u);
  // A negative third argument paints nothing. Level 0 is used because pixels cleared by mistake
  // would lower the count.
  device.fill_rectangle(5, 5, -3, 10, 0);
  EXPECT_EQ(lit_pixels(device).size(), 320u * 200u);
}

TEST(DeviceDots, WriteInOrderClippedAndMaskedAsPixelsAre) {
  Device device = small_screen();
  const std::vector<int> off_lines{0, 1, 201, 1, -7};
  const std::vector<int> off_samples{1, 0, 1, 321, -7};
  const std::vector<int> fives(5, 5);
  // The three lists run in parallel, one entry of each per dot, so they must have equal lengths.
  // All five dots lie just or far outside the screen.
  device.write_dots(off_lines, off_samples, fives);
  EXPECT_TRUE(lit_pixels(device).empty());

  // A later dot on the same pixel wins; the screen's corners are on it.
  const std::vector<int> lines{3, 3, 1, 200};
  const std::vector<int> samples{4, 4, 1, 320};
  const std::vector<int> levels{9, 7, 2, 3};
  device.write_dots(lines, samples, levels);
  EXPECT_EQ(lit_pixels(device), (std::set<Pixel>{{3, 4}, {1, 1}, {200, 320}}));
  EXPECT_EQ(device.read_pixel(3, 4), 7);

  device.set_type(1);  // ega: 16 levels keep their low four bits
  device.set_graphics_mode();
  const std::vector<int> two{2};
  const std::vector<int> wide{0x1F};
  // 0x1F has five bits set, and a screen of 16 levels keeps 0x0F.
  device.write_dots(two, two, wide);
  EXPECT_EQ(device.read_pixel(2, 2), 0x0F);
}

// Each case sets these variables (unset when empty) and expects a type.
struct EnvironmentCase {
  std::optional<std::string> vantix;
  std::vector<const char*> fallbacks;
  int code;
  int samples;
  int lines;
};

// Variables belong to the whole process, so what one case sets would steer the next. Names are
// told apart by case, which is why both vga and VGA are listed.
void clear_display_variables() {
  for (const char* name : {"VANTIX", "orchid", "ega480", "vga", "VGA"}) unsetenv(name);
}

TEST(DeviceChoice, FollowsTheEnvironment) {
  // VANTIX is matched without regard to case and wins over the other variables. A name that is not
  // accepted, such as nonsense or cga, leads to type 18. When it is unset, orchid goes before
  // ega480 and ega480 before vga, and a variable named VGA has no effect.
  const std::vector<EnvironmentCase> cases{
      {"VGA320", {}, 4, 320, 200},
      {"Ega480", {}, 11, 640, 480},
      {"paradise", {}, 15, 640, 480},
      {"orchid1024", {}, 16, 1024, 768},
      {"nonsense", {}, 18, 1024, 768},
      {"cga", {}, 18, 1024, 768},
      {"ega", {}, 1, 640, 350},
      {"vga", {"orchid"}, 3, 640, 480},
      {std::nullopt, {"vga"}, 3, 640, 480},
      {std::nullopt, {"vga", "ega480", "orchid"}, 6, 640, 480},
      {std::nullopt, {"vga", "ega480"}, 11, 640, 480},
      {std::nullopt, {"VGA"}, 18, 1024, 768},
      {std::nullopt, {}, 18, 1024, 768},
  };
  for (const EnvironmentCase& c : cases) {
    clear_display_variables();
    if (c.vantix) setenv("VANTIX", c.vantix->c_str(), 1);
    // The value is empty because only the presence of these variables counts.
    for (const char* name : c.fallbacks) setenv(name, "", 1);
    testing::ScriptedHost host;
    Device device(&host);
    device.choose_display_type();
    std::string label = c.vantix.value_or("(unset)");
    EXPECT_EQ(device.type(), c.code) << label;
    EXPECT_EQ(device.samples(), c.samples) << label;
    EXPECT_EQ(device.lines(), c.lines) << label;
    EXPECT_TRUE(device.graphics_active()) << label;
    EXPECT_TRUE(host.graphics) << label;
    EXPECT_EQ(device.frame().levels.size(), static_cast<std::size_t>(c.samples * c.lines));
  }
  clear_display_variables();
}

TEST(DeviceChoice, KeywordsAndRows) {
  EXPECT_EQ(display_type_code("VESA800"), 19);
  // A keyword must match in full, so the beginning of vga320 is not enough and gives -1.
  EXPECT_EQ(display_type_code("vga32"), -1);
  EXPECT_EQ(display_type_code(""), -1);
  // The code doubles as the row number in the table, so a row added or moved out of order would
  // fail here.
  for (int code = 0; code < kDisplayTypeCount; ++code) {
    EXPECT_EQ(display_type_code(display_type(code).keyword), code);
    EXPECT_EQ(display_type(code).code, code);
  }
  const DisplayType& ati = display_type(14);
  EXPECT_EQ(ati.colours, 16);
  EXPECT_EQ(ati.gun_steps, 4);
  EXPECT_EQ(ati.palette, DefaultPalette::kGrey256);
}

TEST(DeviceModes, TextSizesFollowTheScreenHeight) {
  struct Case {
    int lines, large, normal, small;
  };
  // The neighbouring heights 768 and 767, 480 and 479, and 350 and 349 fix the exact bounds where
  // the sizes change. Any height below 350, even 0, is expected to give the smallest set.
  for (const Case& c : std::vector<Case>{{1024, 20, 15, 12},
                                         {768, 20, 15, 12},
                                         {767, 15, 12, 10},
                                         {600, 15, 12, 10},
                                         {480, 12, 9, 6},
                                         {479, 12, 8, 6},
                                         {400, 12, 8, 6},
                                         {350, 10, 8, 6},
                                         {349, 8, 6, 5},
                                         {0, 8, 6, 5}}) {
    TextSizes sizes = text_sizes_for(c.lines);
    EXPECT_EQ(sizes.large, c.large) << c.lines;
    EXPECT_EQ(sizes.normal, c.normal) << c.lines;
    EXPECT_EQ(sizes.small, c.small) << c.lines;
  }
}

TEST(DeviceModes, SettingAModeWritesAndLoadsItsPalette) {
  testing::ScriptedHost host;
  Device device(&host);
  device.set_type(1);  // ega: spectrum
  device.set_graphics_mode();
  EXPECT_EQ(device.colours(), 16);
  EXPECT_EQ(device.palette_in_force()[0], (Rgb{32, 32, 32}));
  EXPECT_EQ(device.palette_in_force()[4], (Rgb{224, 96, 32}));
  EXPECT_EQ(device.palette_in_force()[9], (Rgb{32, 224, 160}));
  EXPECT_EQ(device.palette_in_force()[15], (Rgb{224, 224, 224}));

  device.set_type(3);  // vga: 16 greys
  device.set_graphics_mode();
  EXPECT_EQ(device.gun_steps(), 64);
  // Sixteen greys spread over 0 to 255 in steps of 17, so entry 1 is 17 and entry 15 is 255.
  EXPECT_EQ(device.palette_in_force()[1], (Rgb{17, 17, 17}));
  EXPECT_EQ(device.palette_in_force()[15], (Rgb{255, 255, 255}));

  // Only the first colour-count entries come into force.
  PaletteColours red{};
  red.fill({200, 0, 0});
  device.load_palette(red);
  EXPECT_EQ(device.palette_in_force()[15], (Rgb{200, 0, 0}));
  // The loaded palette has 256 red entries, but in this 16-colour mode entry 16 stays black.
  EXPECT_EQ(device.palette_in_force()[16], (Rgb{}));

  // A 256-colour mode replaces a loaded pseudo-colour palette by the grey ramp.
  device.set_type(6);
  device.set_graphics_mode();
  // In the ramp each entry has its own index as the level of all three guns, so the red loaded
  // before is gone.
  EXPECT_EQ(device.palette_in_force()[15], (Rgb{15, 15, 15}));
  EXPECT_EQ(device.palette_in_force()[200], (Rgb{200, 200, 200}));
  // The addresses are compared: the frame points at the device's own palette and holds no copy.
  EXPECT_EQ(device.frame().palette, &device.palette_in_force());

  // Code 0 asks the adapter, which answers with the richest mode, vesa.
  device.set_type(0);
  device.set_graphics_mode();
  // The code 0 is replaced by the type found, so type() no longer returns what was set.
  EXPECT_EQ(device.type(), 18);
  EXPECT_EQ(device.samples(), 1024);
  EXPECT_EQ(device.palette_in_force()[0], (Rgb{0, 0, 0}));

  device.return_to_text_mode();
  EXPECT_FALSE(device.graphics_active());
  EXPECT_FALSE(host.graphics);
}

}  // namespace
}  // namespace vx
