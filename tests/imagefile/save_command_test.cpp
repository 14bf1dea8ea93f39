/*
 * Checks the SAVE command by running command lines against a Program with a scripted host and
 * reading back what was written. Viewer sets up the display and opens an image so that a save has
 * a default area; draw then covers the screen with a computed pattern, so that saved levels can be
 * told from the image file's own. Saved images are reopened with FILE and PNG files through a
 * separate reader, then compared with the pattern or with a copy of the screen taken earlier.
 * Other tests cover the refresh buffer, file permissions and refusals.
 */
#include "imagefile/save_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "command/command_loop.h"
#include "imagefile/image_fixtures.h"
#include "imagefile/label_writer.h"
#include "platform/png_read.h"
#include "support/scripted_host.h"

namespace vx {
namespace {

using testing::ScratchDirectory;
using testing::ScriptedHost;

// Every sample is 9; what counts is the size, which sets the default area of a save.
std::vector<std::uint8_t> image_file(std::int32_t lines, std::int32_t samples) {
  std::vector<std::uint8_t> file = build_label(lines, samples, 8, samples);
  file.resize(file.size() + static_cast<std::size_t>(lines * samples), 9);
  return file;
}

// The member host is declared before p, which refers to it. The destructor's body closes the image
// while the scratch directory and its file still exist.
struct Viewer {
  ScriptedHost host;
  Program p{host};
  ScratchDirectory scratch;
  explicit Viewer(int display_type) {
    p.device.set_type(display_type);
    p.device.set_graphics_mode();
  }
  ~Viewer() { static_cast<void>(close_image(p.units, 0)); }

  void open(std::int32_t lines, std::int32_t samples) {
    execute_command_line(p, "FILE " + scratch.write("SHOWN.IMG", image_file(lines, samples)));
    ASSERT_TRUE(p.units.image_open);
  }
  std::uint8_t level_at(int line, int sample) const {
    return static_cast<std::uint8_t>((line * 7 + sample * 3) % p.device.colours());
  }
  void draw() {
    for (int l = 1; l <= p.device.lines(); ++l) {
      for (int s = 1; s <= p.device.samples(); ++s) p.device.write_pixel(l, s, level_at(l, s));
    }
  }
};

TEST(SaveCommand, SavedFileOpensWithTheScreenLevels) {
  struct Case {
    int display_type;
    std::int32_t image_lines, image_samples;
    std::string keywords;
    std::int32_t sl, ss, lines, samples, bits;
    const char* name;
  };
  // Without keywords the area is the image cut to the screen: 600 x 700 gives 480 x 640. SL 10 in
  // 150 lines leaves 150 - 10 + 1 = 141. Stated limits may pass the image but not the screen, so
  // SS 300 NS 100 on a screen 320 wide gives 21 samples, though the image has 100 across.
  const std::vector<Case> cases{
      {4, 150, 100, "", 1, 1, 150, 100, 8, "Saved.img"},  // 320 x 200 x 256
      {3, 600, 700, "", 1, 1, 480, 640, 4, "Frame.IMG"},  // 640 x 480 x 16
      {4, 100, 700, "BP 1", 1, 1, 100, 320, 1, "bits.img"},
      {4, 150, 100, "SL 10 SS=5 NL 20 NS 30", 10, 5, 20, 30, 8, "part.img"},
      {4, 150, 100, "SL 10", 10, 1, 141, 100, 8, "from10.img"},
      {4, 300, 400, "BP 16", 1, 1, 200, 320, 16, "wide.img"},
      {4, 30, 40, "BP 32", 1, 1, 30, 40, 32, "deep.img"},
      {4, 150, 100, "", 1, 1, 150, 100, 8, "Colour.Gif"},
      // Only the screen has levels: an area past its edges is cut there.
      {4, 150, 100, "SL=-5 SS=-9 NL=32767 NS=32767", 1, 1, 200, 320, 8, "past.img"},
      {4, 150, 100, "SS 300 NS 100", 1, 300, 150, 21, 8, "edge.img"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.keywords);
    Viewer v(c.display_type);
    v.open(c.image_lines, c.image_samples);
    v.draw();
    std::string path = v.scratch.file(c.name);
    execute_command_line(v.p, "SAVE " + path + " " + c.keywords);
    EXPECT_TRUE(v.host.shown("Image saved to file " + path));
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".partial"));

    // Reopening goes to unit 0 in place of the image shown before, so the values below come from
    // the saved file.
    execute_command_line(v.p, "FILE " + path + " NOM");
    ASSERT_TRUE(v.p.units.image_open);
    const UnitDescriptor& saved = v.p.units.unit[0];
    EXPECT_EQ(saved.lines, c.lines);
    EXPECT_EQ(saved.samples, c.samples);
    EXPECT_EQ(saved.sample_bits, std::string(c.name).ends_with(".Gif") ? 8 : c.bits);
    std::vector<std::int32_t> values(static_cast<std::size_t>(c.samples));
    for (std::int32_t l = 1; l <= saved.lines; ++l) {
      ASSERT_EQ(read_line_values(v.p.units, 0, l, 1, c.samples, values), "");
      for (std::int32_t s = 1; s <= c.samples; ++s) {
        // Saved line l came from screen line sl + l - 1. With SL 10 SS=5, the first sample is the
        // level at (10, 5), 70 + 15 = 85.
        std::int32_t level = v.level_at(c.sl + l - 1, c.ss + s - 1);
        // Below 8 bits the low bits of a level are kept: with BP 1, level 10 becomes 0 and level
        // 13 becomes 1.
        ASSERT_EQ(values[static_cast<std::size_t>(s - 1)],
                  saved.sample_bits < 8 ? level & ((1 << c.bits) - 1) : level)
            << "line " << l << " sample " << s;
      }
    }
  }
}

// Saves to a PNG and checks that the area's levels as they stood before (the
// message of the save is drawn afterwards) are its indices, and that its
// palette is the palette in force.
void expect_png_of_screen(Viewer& v, const std::string& command, const std::string& path,
                          int first_line, int first_sample, int lines, int samples) {
  const std::vector<std::uint8_t> screen(v.p.device.frame().levels.begin(),
                                         v.p.device.frame().levels.end());
  execute_command_line(v.p, command);
  EXPECT_TRUE(v.host.shown("Image saved to file " + path));
  testing::IndexedPicture png = testing::read_indexed_png(path);
  ASSERT_EQ(png.colour_type, PNG_COLOR_TYPE_PALETTE) << path;
  EXPECT_EQ(png.bit_depth, 8);
  ASSERT_EQ(png.width, samples);
  ASSERT_EQ(png.height, lines);
  // Mismatches are counted so that a wrong picture gives one failure, not one for each pixel.
  int wrong = 0;
  for (int l = 0; l < lines; ++l)
    for (int s = 0; s < samples; ++s)
      wrong += png.indices[static_cast<std::size_t>(l * samples + s)] !=
               screen[static_cast<std::size_t>((first_line + l - 1) * v.p.device.samples() +
                                               first_sample + s - 1)];
  EXPECT_EQ(wrong, 0);
  // Has to hold before the loop, which indexes the palette in force by this size.
  ASSERT_EQ(png.palette.size(), static_cast<std::size_t>(v.p.device.colours()));
  for (std::size_t i = 0; i < png.palette.size(); ++i) {
    const Rgb& colour = v.p.device.palette_in_force()[i];
    EXPECT_EQ((Rgb{png.palette[i].red, png.palette[i].green, png.palette[i].blue}), colour) << i;
  }
}

TEST(SaveCommand, PngHoldsTheScreenLevelsAndThePaletteInForce) {
  struct Case {
    int display_type;
    std::string keywords;
    int sl, ss, lines, samples;
    const char* name;
  };
  const std::vector<Case> cases{
      {4, "", 1, 1, 150, 100, "Levels.PNG"},                          // 320 x 200 x 256
      {3, "", 1, 1, 150, 100, "sixteen.png"},                         // 640 x 480 x 16
      {4, "SL 10 SS 5 NL 20 NS 30 BP 1", 10, 5, 20, 30, "part.Png"},  // BP has no say
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Viewer v(c.display_type);
    v.open(150, 100);
    v.draw();
    // A palette of the user's own, so that the default could not pass for it.
    PaletteColours palette = v.p.device.palette_in_force();
    // Red falls by one with each index, so no two of up to 256 entries are alike and a shifted
    // palette is caught.
    for (std::size_t i = 0; i < palette.size(); ++i)
      palette[i] = {static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i * 3), 77};
    v.p.device.load_palette(palette);
    std::string path = v.scratch.file(c.name);
    expect_png_of_screen(v, "SAVE " + path + " " + c.keywords, path, c.sl, c.ss, c.lines,
                         c.samples);
  }
}

TEST(SaveCommand, DefaultAreaCoversAZoomedPicture) {
  Viewer v(4);  // 320 x 200
  v.open(40, 30);
  // The default area follows the zoomed size, 40 * 4 = 160 lines by 30 * 4 = 120 samples, and not
  // the image's own 40 x 30. The pattern is not drawn here, so the screen holds what the commands
  // put there.
  execute_command_line(v.p, "DISPLAY ZOOM 4");
  std::string path = v.scratch.file("ZOOMED.PNG");
  // 40 x 30 shown four times as large; the screen's edge cuts nothing here.
  expect_png_of_screen(v, "SAVE " + path, path, 1, 1, 160, 120);
}

TEST(SaveCommand, SavedFilesAreReadableByOthersAsTheUmaskAllows) {
  // Under this umask a new file gets 0666 less 022, which is 0644. The checks in the loop do not
  // return early, so the old mask is put back at the end even when one fails.
  const mode_t kept = ::umask(022);
  for (const char* name : {"SHARED.GIF", "SHARED.IMG"}) {
    Viewer v(4);
    v.open(20, 30);
    std::string path = v.scratch.file(name);
    execute_command_line(v.p, std::string("SAVE ") + path);
    EXPECT_EQ(std::filesystem::status(path).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read | std::filesystem::perms::others_read)
        << name;
  }
  ::umask(kept);
}

TEST(SaveCommand, LabelOfAScreenSizedSave) {
  Viewer v(6);  // 640 x 480 x 256
  v.open(480, 640);
  std::string path = v.scratch.file("SCREEN.IMG");
  execute_command_line(v.p, "SAVE " + path);
  std::vector<std::uint8_t> label = build_label(480, 640, 8, 640);
  std::vector<std::uint8_t> file(label.size());
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::fread(file.data(), 1, file.size(), f), file.size());
  std::fclose(f);
  EXPECT_EQ(file, label);
  // 484 records of 640 bytes: 480 lines of samples after a label that takes the other four.
  EXPECT_EQ(std::filesystem::file_size(path), 640u * 484u);
}

TEST(SaveCommand, MessagesOverTheBottomLinesAreNotSaved) {
  Viewer v(4);  // 320 x 200 x 256
  v.open(200, 320);
  ASSERT_EQ(v.p.refresh.activate(320, 200, false, "REFRESH.TMP"), 200);
  v.draw();
  // The buffer takes its copy before the message is drawn, so it holds the lines that the message
  // covers and SAVE can bring them back.
  v.p.refresh.capture_screen(v.p.device);
  v.p.device.fill_rectangle(190, 1, 11, 320, 255);  // a message on the bottom lines
  std::string path = v.scratch.file("CLEAN.IMG");
  execute_command_line(v.p, "SAVE " + path);
  EXPECT_EQ(v.p.device.read_pixel(199, 7), v.level_at(199, 7));  // the screen is redrawn too
  execute_command_line(v.p, "FILE " + path + " NOM");
  std::vector<std::int32_t> values(320);
  for (std::int32_t l : {1, 150, 190, 200}) {
    ASSERT_EQ(read_line_values(v.p.units, 0, l, 1, 320, values), "");
    for (std::int32_t s = 1; s <= 320; s += 37) {
      EXPECT_EQ(values[static_cast<std::size_t>(s - 1)], v.level_at(l, s)) << l << " " << s;
    }
  }
  v.p.refresh.release();
}

TEST(SaveCommand, TextOnTheScreenIsSavedWithThePicture) {
  Viewer v(4);  // 320 x 200 x 256
  v.open(200, 320);
  ASSERT_EQ(v.p.refresh.activate(320, 200, false, "REFRESH.TMP"), 200);
  v.draw();
  v.p.refresh.capture_screen(v.p.device);
  // The text goes on after the capture, so the refresh buffer lacks it; a save that took the whole
  // picture from the buffer would lose the text.
  execute_command_line(v.p, "TEXT 'ABC' LINE 100 SAMPLE 50");  // the screen only
  std::vector<std::uint8_t> screen(v.p.device.frame().levels.begin(),
                                   v.p.device.frame().levels.end());
  std::string path = v.scratch.file("NOTED.IMG");
  execute_command_line(v.p, "SAVE " + path + " NL 150");
  execute_command_line(v.p, "FILE " + path + " NOM");
  ASSERT_TRUE(v.p.units.image_open);
  std::vector<std::int32_t> values(320);
  // Counts pixels where the screen differs from the pattern. At 0, no text would have been drawn
  // and the comparison would prove nothing about it.
  int text_pixels = 0;
  for (std::int32_t l = 1; l <= 150; ++l) {
    ASSERT_EQ(read_line_values(v.p.units, 0, l, 1, 320, values), "");
    for (std::int32_t s = 1; s <= 320; ++s) {
      std::uint8_t shown = screen[static_cast<std::size_t>((l - 1) * 320 + s - 1)];
      ASSERT_EQ(values[static_cast<std::size_t>(s - 1)], shown) << l << " " << s;
      if (shown != v.level_at(l, s)) ++text_pixels;
    }
  }
  EXPECT_GT(text_pixels, 0);
  v.p.refresh.release();
}

TEST(SaveCommand, RefreshCopiesTheScreenIntoTheRefreshBuffer) {
  Viewer v(4);
  ASSERT_EQ(v.p.refresh.activate(320, 200, false, "REFRESH.TMP"), 200);
  v.draw();
  for (const char* line : {"SAVE REFRESH", "SAVE REF"}) {
    // Cleared for each spelling, so the copy made by the first cannot pass for one made by the
    // second.
    v.p.refresh.clear(320, 200);
    execute_command_line(v.p, line);
    std::vector<std::uint8_t> levels(320);
    // The run starts at sample 1, so index 10 is sample 11.
    v.p.refresh.fetch_run(levels, 123, 1);
    EXPECT_EQ(levels[10], v.level_at(123, 11)) << line;
    EXPECT_FALSE(v.host.shown("Use the 'FILE fname' command to select image"));
  }
  v.p.refresh.release();
}

// A pipe would hold the save until something read it; neither it nor a
// directory of the name is removed to make room.
TEST(SaveCommand, PipesAndDirectoriesAreNotReplaced) {
  Viewer v(4);
  v.open(10, 10);
  ASSERT_EQ(::mkfifo(v.scratch.file("PIPE.GIF").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(v.scratch.file("PIPE.IMG").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(v.scratch.file("PIPE.PNG").c_str(), 0600), 0);
  std::filesystem::create_directory(v.scratch.file("FOLDER.GIF"));
  std::filesystem::create_directory(v.scratch.file("FOLDER.PNG"));
  struct Case {
    const char* name;
    std::string message;
  };
  const std::string gif = "Error in opening GIF file";
  const std::string not_ordinary = " (Not an ordinary file)";
  // GIF failures share one message without a name; the others name the file and give the reason.
  for (const Case& c :
       {Case{"PIPE.GIF", gif}, Case{"PIPE.IMG", v.scratch.file("PIPE.IMG") + not_ordinary},
        Case{"PIPE.PNG", v.scratch.file("PIPE.PNG") + not_ordinary}, Case{"FOLDER.GIF", gif},
        Case{"FOLDER.PNG", v.scratch.file("FOLDER.PNG") + " (Is a directory)"}}) {
    SCOPED_TRACE(c.name);
    v.host.messages.clear();
    execute_command_line(v.p, "SAVE " + v.scratch.file(c.name));
    EXPECT_FALSE(v.host.shown("Image saved to file"));
    EXPECT_TRUE(v.host.shown(c.message));
  }
  for (const char* pipe : {"PIPE.GIF", "PIPE.IMG", "PIPE.PNG"})
    EXPECT_TRUE(std::filesystem::is_fifo(v.scratch.file(pipe)));
  EXPECT_TRUE(std::filesystem::is_directory(v.scratch.file("FOLDER.GIF")));
  EXPECT_TRUE(std::filesystem::is_directory(v.scratch.file("FOLDER.PNG")));
}

TEST(SaveCommand, Refusals) {
  struct Case {
    bool image_open;
    std::string line;
    std::string message;
  };
  Viewer v(4);
  std::string kept = v.scratch.file("KEPT.IMG");
  // The case without an image has to stay first: the loop opens one when it is first needed and
  // does not close it. SL and BP in the name's place are read as keywords, and SL 201 is off a
  // 200-line screen.
  const std::vector<Case> cases{
      {false, "SAVE X.IMG", "Use the 'FILE fname' command to select image"},
      {true, "SAVE SL 10", "Must give name of image file, (eg. SAVE image.img)"},
      {true, "SAVE BP=4", "Must give name of image file, (eg. SAVE image.img)"},
      {true, "SAVE", "Must give name of image file, (eg. SAVE image.img)"},
      {true, "SAVE " + kept + " BP 12", "Non valid bits per sample"},
      {true, "SAVE " + kept + " NL 0", "Line off image"},
      {true, "SAVE " + kept + " SL 201", "Line off image"},
      {true, "SAVE " + v.scratch.file("NoDir/X.IMG"),
       "Error opening file : " + v.scratch.file("NoDir/X.IMG")},
      // A drive letter with no directory writes nothing anywhere.
      {true, "SAVE D:\\X.IMG", "Error opening file : D:\\X.IMG"},
      {true, "SAVE D:\\X.GIF", "Error in opening GIF file"},
  };
  testing::EnvironmentSetting no_drive("VXDRIVE_D", std::nullopt);
  const std::filesystem::path before = std::filesystem::current_path();
  // From here a stray file with a relative name would land in the scratch directory, where the
  // listing below finds it.
  std::filesystem::current_path(v.scratch.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    if (c.image_open && !v.p.units.image_open) v.open(10, 10);
    v.scratch.write("KEPT.IMG", {'o', 'l', 'd'});
    v.host.messages.clear();
    execute_command_line(v.p, c.line);
    EXPECT_TRUE(v.host.shown(c.message));
    EXPECT_FALSE(v.host.shown(".partial")) << "messages name the file as it was given";
    // A refused save must leave the earlier file in place; it is written anew for each case with
    // three bytes.
    EXPECT_EQ(std::filesystem::file_size(kept), 3u);
    for (const auto& entry : std::filesystem::directory_iterator(v.scratch.path())) {
      std::string left = entry.path().filename().string();
      EXPECT_TRUE(left == "SHOWN.IMG" || left == "KEPT.IMG") << left;
    }
  }
  std::filesystem::current_path(before);
}

}  // namespace
}  // namespace vx
