/*
 * Drives the PAL command as a user would, by running typed lines against a Program on a scripted
 * host, and then looks at the device's palette, its pixels, the messages and the clock. Two
 * palettes matter throughout: the working table in the program, which holds 256 entries, and the
 * palette in force on the device, which is fitted to the display type. Editing tests queue their
 * keys or mouse moves before the command runs, since the command reads them until one ends it.
 * Cycling tests set how many polls pass before a key shows. The image palette tests call
 * load_image_palette directly.
 */
#include "palette/palette_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "command/command_loop.h"
#include "command/program.h"
#include "palette/palette_file.h"
#include "palette/pseudo_colour.h"
#include "support/scripted_host.h"

namespace vx {
namespace {

using testing::ScriptedHost;

constexpr int kVga = 3;       // 640 x 480, 16 grey levels, 64 gun steps
constexpr int kEga = 1;       // 640 x 350, 16 colours, 4 gun steps
constexpr int kVesa640 = 20;  // 640 x 480, 256 levels, 64 gun steps
constexpr int kAti1024 = 14;  // 1024 x 768, 16 levels, 4 gun steps
constexpr int kTrident = 17;  // 640 x 480, 256 levels, 16 gun steps

// A host whose keys become waiting only after some polls, so that a command
// that polls between steps runs that many steps first.
class LateKeyHost : public ScriptedHost {
 public:
  // The count is tested before it is lowered: with 3, the polls at 3, 2 and 1 say no and the
  // fourth says yes. The default is so large that no key shows during a test.
  bool key_waiting() override { return polls_before_key-- <= 0; }
  void present(const Frame& frame, bool force) override {
    // The base class must run first, because the copy is taken from the last_frame it leaves
    // behind.
    ScriptedHost::present(frame, force);
    frames.push_back(last_frame);
  }
  int polls_before_key = 1 << 30;
  std::vector<std::vector<std::uint8_t>> frames;
};

// A display in graphics mode with its mode default palette. The type is set before the mode is
// entered, and host is declared before p because Program keeps to it while it lives.
struct Screen {
  explicit Screen(int type = kVesa640) {
    p.device.set_type(type);
    p.device.set_graphics_mode();
    p.messages.set_position(14, 1);
  }
  void run(const std::string& typed) { execute_command_line(p, typed); }
  const PaletteColours& in_force() const { return p.device.palette_in_force(); }
  LateKeyHost host;
  Program p{host};
};

class PaletteFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Test name and process id make the directory unique, so tests running side by side do not
    // meet in it.
    dir_ = std::filesystem::temp_directory_path() /
           ("vx_palette_command_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    // Several tests move into dir_; the starting directory is kept so that TearDown can go back.
    here_ = std::filesystem::current_path();
  }
  void TearDown() override {
    // Leave dir_ before deleting it, or the process would stand in a directory that is gone and
    // the next test could not ask for its current path.
    std::filesystem::current_path(here_);
    std::filesystem::remove_all(dir_);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
  std::filesystem::path here_;
};

Rgb grey(int level) {
  auto v = static_cast<std::uint8_t>(level);
  return {v, v, v};
}

TEST(PaletteCommandTest, PseudoColourTablesLoadIntoTheDisplay) {
  Screen s;
  s.run("palette ps=9");
  EXPECT_EQ(s.in_force()[255], (Rgb{240, 0, 240}));
  EXPECT_EQ(s.p.palettes.table[255], (Rgb{240, 0, 240}));

  Screen sixteen(kVga);
  sixteen.run("PAL PS 4");
  EXPECT_EQ(sixteen.in_force()[15], (Rgb{255, 255, 255}));
  // On 16 colours, a colour shows the middle of its group of 16 table entries: colour 0 takes
  // entry 0 + 8.
  EXPECT_EQ(sixteen.in_force()[0], pseudo_colour_table(4, 256, {})[8]);
}

TEST(PaletteCommandTest, GreyScaleIsAStretchExceptOnAti1024) {
  Screen vga(kVga);
  vga.run("PAL PS 3");
  // A coloured table is loaded first, so that a grey scale written into the working table would
  // show as a change.
  const PaletteColours table = vga.p.palettes.table;
  vga.run("PAL PS 1");
  for (int level = 0; level < 16; ++level)
    EXPECT_EQ(vga.in_force()[static_cast<std::size_t>(level)], grey(16 * level));
  EXPECT_EQ(vga.p.palettes.table, table);  // the working record is not changed

  for (int type : {kVga, kVesa640}) {  // the same ramp as STRETCH over all levels
    Screen stretched(type);
    stretched.run("PAL PS 9");
    stretched.run("STRETCH");
    Screen grey_scale(type);
    grey_scale.run("PAL PS 9");
    grey_scale.run("PAL PS 1");
    EXPECT_EQ(grey_scale.in_force(), stretched.in_force()) << type;
  }

  Screen ati(kAti1024);
  ati.run("PAL PS 3");
  ati.run("PAL PS 1");
  for (int i = 0; i < 256; ++i)
    EXPECT_EQ(ati.p.palettes.table[static_cast<std::size_t>(i)], grey(i));
  // This display takes the first 16 table entries as they stand. Fitting by the middle of each
  // group would give 16 * 15 + 8 = 248 here.
  EXPECT_EQ(ati.in_force()[15], grey(15));
}

TEST(PaletteCommandTest, OutOfRangeTablesAndModesDoNothing) {
  // A number past the end, a negative one and a missing one are all ignored. PAL PS without a
  // number must not fall back to plain PAL, which would load the default and change the palette.
  for (const char* line : {"PAL PS 12", "PAL PS -1", "PAL PS", "PAL CYC 8", "PAL CYC -1"}) {
    Screen s;
    s.run("PAL PS 6");
    const PaletteColours before = s.in_force();
    s.run(line);
    EXPECT_EQ(s.in_force(), before) << line;
    // Cycling waits between its steps, so a clock still at 0 shows that no step ran.
    EXPECT_EQ(s.host.clock_us(), 0) << line;
  }
}

TEST(PaletteCommandTest, NoActionLoadsTheModeDefaultAgain) {
  Screen s(kEga);
  s.run("PAL PS 9");
  // Makes sure that table 9 differs from the default; otherwise the last check would pass without
  // PAL doing anything.
  ASSERT_NE(s.in_force(), s.p.device.mode_default_palette());
  s.run("PAL");
  EXPECT_EQ(s.in_force(), s.p.device.mode_default_palette());
}

TEST(PaletteCommandTest, OnlyTheFirstActionInOrderRuns) {
  Screen s(kVga);
  s.run("PAL PS 9 DIS");  // the bar, not the table
  // The mode default is still in force, so PS was passed over although it was typed first.
  EXPECT_EQ(s.in_force(), s.p.device.mode_default_palette());
  // Lines and samples count from 1: this is the bottom right corner, in the last cell of the bar,
  // with level 15.
  EXPECT_EQ(s.p.device.read_pixel(480, 640), 15);
  s.run("PAL PS 9 ERA CYC 2 TIM 1");  // erase, no cycling
  EXPECT_EQ(s.p.device.read_pixel(480, 640), 0);
  EXPECT_EQ(s.host.clock_us(), 0);
}

TEST(PaletteCommandTest, BarShowsTheLevelsOverTheBottomTenth) {
  Screen s(kVga);
  s.run("PAL DIS");
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(s.p.device.read_pixel(432, 40 * k + 1), k);
    EXPECT_EQ(s.p.device.read_pixel(480, 40 * k + 40), k);
  }
  EXPECT_EQ(s.p.device.read_pixel(431, 640), 0);
  s.run("PAL ERA");
  for (int line = 432; line <= 480; ++line) EXPECT_EQ(s.p.device.read_pixel(line, 640), 0);
}

TEST_F(PaletteFiles, SavedPaletteLoadsBackUnderTheTypedName) {
  for (int type : {kVga, kVesa640}) {
    Screen s(type);
    s.run("PAL PS 5");
    const PaletteColours saved = s.in_force();
    // The file must appear under the name in the case it was typed, although command words are
    // accepted in either case.
    s.run("pal sav " + path("Mixed.Pal"));
    ASSERT_TRUE(std::filesystem::exists(path("Mixed.Pal")));
    s.run("PAL");
    ASSERT_NE(s.in_force(), saved);
    s.run("pal load=\"" + path("Mixed.Pal") + "\"");
    EXPECT_EQ(s.in_force(), saved) << type;
    EXPECT_FALSE(s.host.shown("Palette"));
  }
}

TEST_F(PaletteFiles, SaveWithoutNameWritesTheDefaultFile) {
  // The default name has no directory, so the test moves into dir_ to have the file written there.
  std::filesystem::current_path(dir_);
  Screen s(kVga);
  s.run("PAL SAVE");
  std::ifstream file(path("VANTIX.PAL"));
  std::string first;
  std::getline(file, first);
  EXPECT_EQ(first, "CCSD3ZF0000100000001KWEN3IF0KTL200000001 = SFDU_LABEL");
}

TEST_F(PaletteFiles, FailedLoadsLeaveThePaletteInForce) {
  // KWEN and END make a complete label, and the first row is good. The second has two numbers,
  // which refuses the whole file, so the good row must not reach the display either.
  std::ofstream(path("BAD.PAL")) << "KWEN\nEND\n1 2 3\n4 5\n";
  struct Case {
    std::string name;
    std::string_view message;
  };
  const Case cases[] = {{path("NONE.PAL"), kPaletteNotFound},
                        {path("BAD.PAL"), kInvalidPaletteFormat}};
  for (const Case& c : cases) {
    Screen s;
    s.run("PAL PS 7");
    const PaletteColours before = s.in_force();
    s.run("PAL LOAD " + c.name);
    EXPECT_EQ(s.in_force(), before) << c.name;
    EXPECT_EQ(s.host.messages.back(), c.message);
  }
}

TEST_F(PaletteFiles, LoadFromADirectoryMakesItThePaletteDirectory) {
  std::filesystem::create_directories(dir_ / "pals");
  ASSERT_EQ(write_palette_file(path("pals/A.PAL"), pseudo_colour_table(8, 256, {}), 256), "");
  std::filesystem::current_path(dir_);
  Screen s;
  // The directory on disk is pals, so the backslash path is matched without regard to case.
  s.run("PAL LOAD PALS\\A.PAL");
  EXPECT_EQ(s.in_force()[127], (Rgb{252, 0, 0}));
  // The state keeps the path as typed, file name included, while the working directory of the
  // process stays where it was.
  EXPECT_EQ(s.p.state.palette_directory, "PALS\\A.PAL");
  EXPECT_EQ(std::filesystem::current_path(), dir_);
}

TEST_F(PaletteFiles, LoadWithoutNameOrWithMaskOffersThePaletteDirectory) {
  std::filesystem::create_directories(dir_ / "pals");
  ASSERT_EQ(write_palette_file(path("pals/Jup.pal"), pseudo_colour_table(9, 256, {}), 256), "");
  std::ofstream(path("pals/notes.txt")) << "x";
  std::filesystem::current_path(dir_);
  struct Case {
    const char* line;
    const char* choice;  // entries 1 and 2 are the root and the parent
    bool loaded;
  };
  const Case cases[] = {{"PAL LOAD *.PAL", "3", true},  // the mask leaves only Jup.pal
                        {"PAL LOAD", "3", true},        // all files, Jup.pal first
                        {"PAL LOAD", "4", false},       // notes.txt: no label, black
                        {"PAL LOAD pals\\*.*", "q", false}};
  for (const Case& c : cases) {
    Screen s;
    s.p.state.palette_directory = "pals\\";
    // The refresh buffer has to be active and hold the picture, since the menu draws over the
    // screen and the picture is put back from there.
    ASSERT_GT(s.p.refresh.activate(640, 480, false, ""), 0);
    const std::vector<std::uint8_t> picture(10, 7);
    s.p.refresh.store_run(picture, 100, 1);
    s.host.type_line(c.choice);
    s.run(c.line);
    EXPECT_EQ(s.p.device.read_pixel(100, 10), 7);  // the picture is back after the menu
    // notes.txt does load, but as a file without a label: black with a white last entry. Entry 255
    // is then (255, 255, 255) and not the (240, 0, 240) of table 9, so it counts as not loaded.
    EXPECT_EQ(s.in_force()[255] == (Rgb{240, 0, 240}), c.loaded) << c.line << " " << c.choice;
    EXPECT_EQ(std::filesystem::current_path(), dir_);
    if (c.loaded) {
      // The chosen file is put into both forms of the line, in capitals in command_line and in its
      // own case in typed_line.
      EXPECT_TRUE(s.p.command_line.ends_with("/PALS/JUP.PAL")) << s.p.command_line;
      EXPECT_TRUE(s.p.typed_line.ends_with("/pals/Jup.pal")) << s.p.typed_line;
    }
  }
}

TEST_F(PaletteFiles, PlainNameLeavesThePaletteDirectory) {
  std::filesystem::current_path(dir_);
  Screen s;
  s.run("PAL LOAD NONE.PAL");
  // NONE.PAL has no directory part, so the default palette directory is kept.
  EXPECT_EQ(s.p.state.palette_directory, ".\\PALETTES\\");
}

TEST(ImagePaletteTest, GifMapIsKeptWholeAndShownFitted) {
  PaletteColours map{};
  // The map falls from white to black, so its entry 255 is black and the white top given on 256
  // levels cannot be mistaken for it.
  for (std::size_t i = 0; i < 256; ++i) map[i] = grey(static_cast<int>(255 - i));
  OpenResult opened;
  opened.gif_colours = GifColourMap{256, map};
  for (int type : {kVga, kVesa640}) {
    Screen s(type);
    load_image_palette(s.p, opened);
    EXPECT_EQ(s.p.palettes.table, map);
    if (type == kVga) {
      // A GIF map is thinned by the first entry of each group, not the middle one: colour 1 shows
      // map[16], which is grey 239.
      for (std::size_t q = 0; q < 16; ++q) EXPECT_EQ(s.in_force()[q], map[16 * q]);
    } else {
      EXPECT_EQ(s.in_force()[255], grey(255));
      EXPECT_EQ(s.in_force()[254], map[254]);
    }
  }
}

TEST_F(PaletteFiles, LabelledImageBringsItsPalette) {
  // 256 filler bytes stand before the three planes, which makes the object's offset 256. Entry i
  // is (i, 7, 7).
  std::string image(256, 'L');
  for (int plane = 0; plane < 3; ++plane)
    for (int i = 0; i < 256; ++i) image.push_back(static_cast<char>(plane == 0 ? i : 7));
  std::ofstream(path("IMG.IMG"), std::ios::binary) << image;
  ASSERT_EQ(write_palette_file(path("Beside.pal"), pseudo_colour_table(9, 256, {}), 256), "");

  Screen s;
  // Unit 0 must be open, since the image's own path tells where the object is read and where a
  // palette file is looked for.
  ASSERT_EQ(s.p.units.records.open(0, path("IMG.IMG"), 'R').message, "");
  s.p.units.descriptor.palette_offset = 256;
  s.p.units.descriptor.palette_file = "BESIDE.PAL";  // the object wins over the name
  load_image_palette(s.p, {});
  EXPECT_EQ(s.in_force()[200], (Rgb{200, 7, 7}));
  EXPECT_EQ(s.p.palettes.table[200], (Rgb{200, 7, 7}));
  // The offset is cleared once the object has been loaded, which is what lets the second call
  // reach the file name.
  EXPECT_EQ(s.p.units.descriptor.palette_offset, 0);

  load_image_palette(s.p, {});  // now the palette file beside the label
  EXPECT_EQ(s.in_force()[255], (Rgb{240, 0, 240}));

  s.p.units.descriptor.palette_file = "GONE.PAL";
  load_image_palette(s.p, {});
  EXPECT_EQ(s.host.messages.back(), kPaletteNotFound);
  EXPECT_EQ(s.in_force()[255], (Rgb{240, 0, 240}));
}

// Editing: 16 colours of 16 entries on a 256-level display with 64 gun steps
// (component step 4); editing starts at colour 8, entries 112 … 127.
TEST(PaletteEditTest, KeysChangeTheCurrentColourAndItsEntries) {
  // Colour 8 starts as grey 112, the first of its 16 entries. R twice gives red 120, g gives green
  // 108 and B blue 116. After the move to colour 9, which starts at grey 128, the key 8 raises all
  // three components by 4 to 132, and the full stop ends the edit.
  Screen s;
  s.host.type("RRgB");
  s.host.push_extended(keys::kRight);
  s.host.type("8.");
  s.run("PAL EDI=16");
  const PaletteColours& palette = s.in_force();
  for (std::size_t i = 112; i < 128; ++i) EXPECT_EQ(palette[i], (Rgb{120, 108, 116})) << i;
  for (std::size_t i = 128; i < 144; ++i) EXPECT_EQ(palette[i], (Rgb{132, 132, 132})) << i;
  // Other colours are their first entries spread over 16.
  for (std::size_t i = 16; i < 32; ++i) EXPECT_EQ(palette[i], grey(16));
  // The message names a colour by its first entry counted from 0, so colour 9 of 16 appears as
  // 128.
  EXPECT_EQ(s.host.messages.back(), "color = 128 red = 132 green = 132 blue = 132");
  EXPECT_EQ(s.p.device.read_pixel(480, 320), 0);  // bar erased at the end
}

TEST(PaletteEditTest, BarAndMarkerShowTheCurrentColourWhileEditing) {
  Screen s(kVga);  // 16 cells of 40 samples; the marker is 8 wide, lines 448 … 455
  s.host.push_extended(keys::kRight);
  s.host.type(".");
  s.run("PAL EDI 16");
  ASSERT_GE(s.host.frames.size(), 2u);
  auto level = [](const std::vector<std::uint8_t>& frame, int line, int sample) {
    // Frames are stored line by line, 640 bytes each, while line and sample count from 1.
    return frame[static_cast<std::size_t>((line - 1) * 640 + sample - 1)];
  };
  const auto& first = s.host.frames[0];
  EXPECT_EQ(level(first, 440, 300), 7);   // colour 8 of the bar
  // Colour 8 fills samples 281 to 320. The marker is centred in that cell, from 296 to 303, and is
  // drawn in level 15 so that it stands out from level 7.
  EXPECT_EQ(level(first, 452, 296), 15);  // the marker under it
  EXPECT_EQ(level(first, 452, 303), 15);
  EXPECT_EQ(level(first, 452, 304), 7);
  const auto& second = s.host.frames[1];
  // After the move, the old marker place shows the bar again. The new cell starts at 321, which
  // puts the marker at 336.
  EXPECT_EQ(level(second, 452, 300), 7);  // moved on to colour 9
  EXPECT_EQ(level(second, 452, 336), 15);
}

TEST(PaletteEditTest, ComponentStepsWrapExceptBlueDown) {
  struct Case {
    const char* keys;
    Rgb start;
    Rgb expected;
  };
  // The step is 4. Lowering red from 2 gives 254 by wrapping, but b alone stops blue at 0. The key
  // 2 lowers all three and lets blue wrap as well, from 2 to 254. Raising 250 twice passes 255 and
  // ends at 2. Return and Escape end the edit like the full stop, and the changes are kept.
  const Case cases[] = {
      {"b.", {2, 2, 2}, {2, 2, 0}},      {"r.", {2, 2, 2}, {254, 2, 2}},
      {"g.", {2, 2, 2}, {2, 254, 2}},    {"R.", {254, 0, 0}, {2, 0, 0}},
      {"2.", {0, 10, 2}, {252, 6, 254}}, {"88\r", {250, 0, 0}, {2, 8, 8}},
      {"GB\x1b", {0, 0, 0}, {0, 4, 4}},
  };
  for (const Case& c : cases) {
    Screen s;
    PaletteColours start = s.in_force();
    start[127] = c.start;  // 256 colours: editing starts at colour 128, entry 127
    // Loaded straight into the device, because the editor starts from the palette in force.
    s.p.device.load_palette(start);
    s.host.type(c.keys);
    s.run("PAL EDIT");
    EXPECT_EQ(s.in_force()[127], c.expected) << c.keys;
  }
}

TEST(PaletteEditTest, MovesStayWithinTheEditedColours) {
  struct Case {
    std::vector<int> moves;  // extended scan codes, or ASCII keys as negatives
    int expected_entry;
  };
  // From colour 8, Ctrl moves stop at the first or last colour, and so do single moves at the
  // ends. The digits act as on a keypad: 7, 6, 6 goes to colour 1 and on to colour 3, entry 32; 1,
  // 4 goes to colour 16 and back to 15, entry 224.
  const Case cases[] = {
      {{keys::kCtrlRight}, 240},  // 16 colours of 16: Ctrl moves 32, stops at 16
      {{keys::kCtrlLeft}, 0},
      {{keys::kHome, keys::kLeft}, 0},
      {{keys::kEnd, keys::kRight}, 240},
      {{-'7', -'6', -'6'}, 32},
      {{-'1', -'4'}, 224},
  };
  for (const Case& c : cases) {
    Screen s;
    for (int move : c.moves) {
      if (move < 0)
        s.host.type(std::string(1, static_cast<char>(-move)));
      else
        s.host.push_extended(move);
    }
    s.host.type(".");
    // DID opens the same editor as EDI.
    s.run("PAL DID 16");
    char prefix[32];
    // The entry is padded to two places, so entry 0 reads "color =  0 red" with two blanks.
    std::snprintf(prefix, sizeof prefix, "color = %2d red", c.expected_entry);
    EXPECT_TRUE(s.host.messages.back().starts_with(prefix)) << s.host.messages.back();
  }
}

TEST(PaletteEditTest, ReorderKeysMoveTheFirstEntries) {
  struct Case {
    const char* keys;
    std::size_t entry;
    int grey_level;  // of the 16-step grey default, 17 per level
  };
  // S moves the colours up one entry and the last one wraps to entry 0; s moves them down and the
  // first one wraps to entry 15. For X and x the cases check that the two ends trade places.
  const Case cases[] = {
      {"X.", 0, 15}, {"x.", 15, 0}, {"S.", 0, 15}, {"S.", 1, 0}, {"s.", 0, 1}, {"s.", 15, 0},
  };
  for (const Case& c : cases) {
    Screen s(kVga);
    s.host.type(c.keys);
    s.run("PAL EDI 16");
    EXPECT_EQ(s.in_force()[c.entry], grey(17 * c.grey_level)) << c.keys << " entry " << c.entry;
  }
}

TEST(PaletteEditTest, EgaUpAndDownStepThroughItsSixtyFourColours) {
  struct Case {
    std::vector<int> keys;
    Rgb expected;
  };
  // Entry 7 of the spectrum is (160, 224, 32): colour number 2·16 + 3·4 + 0 = 44.
  const Case cases[] = {
      {{keys::kUp}, {128, 192, 64}},
      {{keys::kDown, keys::kDown}, {128, 128, 128}},
      {{-'8'}, {128, 192, 64}},
  };
  for (const Case& c : cases) {
    Screen s(kEga);
    for (int key : c.keys) {
      if (key < 0)
        s.host.type(std::string(1, static_cast<char>(-key)));
      else
        s.host.push_extended(key);
    }
    s.host.type(".");
    s.run("PAL EDI 16");
    EXPECT_EQ(s.in_force()[7], c.expected);
  }
  Screen s(kEga);
  s.host.type("R.");
  s.run("PAL EDI 16");
  // Red goes from 160 to 224 while green and blue keep their old values. Unlike Up and Down, a
  // component key does not round the others to multiples of 64.
  EXPECT_EQ(s.in_force()[7], (Rgb{224, 224, 32}));  // component step 256 / 4
}

TEST(PaletteEditTest, SixteenGunStepsStepBySixteen) {
  Screen s(kTrident);
  s.host.type("8.");
  s.run("PAL EDI 16");
  // The component step is 256 / 16, so grey 112 rises to 128 over the whole group of 16 entries.
  EXPECT_EQ(s.in_force()[112], grey(128));
  EXPECT_EQ(s.in_force()[127], grey(128));
}

TEST(PaletteEditTest, MouseMovesStepsAndEnds) {
  Screen s;
  s.host.mouse_is_present = true;
  // Three to the right leads from colour 8 to colour 11, which starts at grey 160. Two left clicks
  // take it down to 152. One back to the left is colour 10, raised once from 144 to 148.
  s.host.move_mouse(3, 0);
  s.host.move_mouse(0, 0, true, false);  // left: down
  s.host.move_mouse(0, 0, true, false);
  s.host.move_mouse(0, 0, false, false);  // nothing happens
  s.host.move_mouse(-1, 0);
  s.host.move_mouse(0, 0, false, true);  // right: up
  s.host.move_mouse(0, 0, true, true);   // both: end
  s.run("PAL EDI=16");
  EXPECT_EQ(s.in_force()[160], grey(152));  // colour 11
  EXPECT_EQ(s.in_force()[175], grey(152));
  EXPECT_EQ(s.in_force()[144], grey(148));  // colour 10
}

TEST(PaletteEditTest, ZeroColoursEditsOne) {
  Screen s;
  s.host.type("8.");
  s.run("PAL EDI 0");
  // With the count taken as 1, a single colour covers the whole palette. It starts from entry 0,
  // which is black, and one step up makes 4 everywhere.
  EXPECT_EQ(s.in_force()[0], grey(4));
  EXPECT_EQ(s.in_force()[255], grey(4));
}

// Cycling: the scripted clock moves only with the waits, so it counts the steps.
TEST(PaletteCycleTest, TimeStopsAfterTheCountedSteps) {
  struct Case {
    const char* line;
    std::int64_t elapsed_ms;
  };
  // TIME is counted in steps and not read from the clock: with FAST, 3 seconds are 50 steps in
  // both modes, though one waits 50 ms and the other 100 ms. The limit is tested after a step, so
  // TIM 0 still runs one. Twenty seconds at 0.3 need 67 steps, as 66 reach only 19.8.
  const Case cases[] = {
      // clang-format off
      {"PAL CYC=2 TIM 3", 11 * 300},  // ten steps of 0.3 stay below 3
      {"PAL CYC 2 TIM 3 FAS", 50 * 50},
      {"PAL CYC 3 TIME 1", 4 * 300},
      {"PAL CYC 0 TIM 3", 11 * 300},
      {"PAL CYC 0 TIM 3 FAST", 50 * 100},
      {"PAL CYCLE 7 TIM 0", 300},
      {"PAL CYC 4 TIME", 67 * 300},  // TIME alone is 20 seconds
      // clang-format on
  };
  for (const Case& c : cases) {
    Screen s(kVga);
    s.run("PAL PS 0");
    const PaletteColours before = s.in_force();
    s.run(c.line);
    EXPECT_EQ(s.host.clock_us(), c.elapsed_ms * 1000) << c.line;
    EXPECT_EQ(s.in_force(), before) << c.line;  // the end of TIME restores
  }
}

TEST(PaletteCycleTest, KeySKeepsTheCycledColoursAnyOtherRestores) {
  struct Case {
    std::vector<int> keys;
    bool kept;
  };
  // The last case is an extended key, which arrives as a 0 byte followed by its scan code.
  const Case cases[] = {
      {{'S'}, true},
      {{'s'}, true},
      {{'x'}, false},
      {{0, keys::kUp}, false},
  };
  for (const Case& c : cases) {
    Screen s(kVga);
    const PaletteColours before = s.in_force();
    for (int key : c.keys) s.host.type(std::string(1, static_cast<char>(key)));
    // Three polls without a key let three steps of 300 ms run before the key is seen.
    s.host.polls_before_key = 3;
    s.run("PAL CYC 2");
    EXPECT_EQ(s.host.clock_us(), 3 * 300 * 1000);
    // The default greys are 17 apart and mode 2 rotates to the left, so after three steps entry 0
    // shows level 3, which is 51.
    EXPECT_EQ(s.in_force()[0], c.kept ? grey(51) : grey(0));  // three rotations left
    EXPECT_EQ(s.p.palettes.table, before);
    // Reading with nothing left in the script throws. A second byte left behind by the command
    // would be returned here instead.
    EXPECT_THROW(s.host.read_key(), QuitRequest);  // both bytes of an extended key read
  }
}

}  // namespace
}  // namespace vx
