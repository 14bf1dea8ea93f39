// Palettes that come with an image when FILE opens it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/command_loop.h"
#include "command/program.h"
#include "imagefile/image_fixtures.h"
#include "palette/palette_file.h"
#include "palette/pseudo_colour.h"
#include "support/scripted_host.h"

namespace vx {
namespace {

using testing::ScratchDirectory;
using testing::ScriptedHost;

constexpr int kVga = 3;
constexpr int kVesa640 = 20;

// A 4 x 4 image in record 2 of 1024-byte records, and what ^PALETTE says.
std::vector<std::uint8_t> image_with(const std::string& palette_pointer,
                                     const std::vector<std::uint8_t>& after_image = {}) {
  std::string label =
      "RECORD_BYTES = 1024\r\nLABEL_RECORDS = 1\r\n^IMAGE = 2\r\n^PALETTE = " + palette_pointer +
      "\r\nOBJECT = IMAGE\r\n  LINES = 4\r\n  LINE_SAMPLES = 4\r\n  SAMPLE_BITS = 8\r\n"
      "END_OBJECT\r\nEND\r\n";
  // The image needs only 16 bytes, but a whole record of 5s is laid down, so after_image starts at
  // record 3 and a ^PALETTE of 3 points at it.
  std::vector<std::uint8_t> data(1024, 5);
  data.insert(data.end(), after_image.begin(), after_image.end());
  return testing::labelled_file(label, 1024, data);
}

// Red rises with the entry, green and blue stay at 7 and 9.
std::vector<std::uint8_t> planes() {
  // The 768 bytes are three planes of 256, not triplets, so entry i reads back as (i, 7, 9).
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
  bytes.insert(bytes.end(), 256, 7);
  bytes.insert(bytes.end(), 256, 9);
  return bytes;
}

// host comes before p because Program is built on a reference to it. The destructor body closes
// the image before scratch, the last member and so the first destroyed, goes away.
struct Viewer {
  explicit Viewer(int type = kVesa640) {
    p.device.set_type(type);
    p.device.set_graphics_mode();
  }
  ~Viewer() { static_cast<void>(close_image(p.units, 0)); }
  void run(const std::string& line) { execute_command_line(p, line); }
  const PaletteColours& in_force() const { return p.device.palette_in_force(); }
  ScriptedHost host;
  Program p{host};
  ScratchDirectory scratch;
};

TEST(ImagePaletteTest, PaletteObjectInsideTheImageIsLoaded) {
  Viewer v;
  v.scratch.write("obj.img", image_with("3", planes()));
  v.run("FILE " + v.scratch.file("obj.img"));
  ASSERT_TRUE(v.p.units.image_open);
  EXPECT_EQ(v.in_force()[200], (Rgb{200, 7, 9}));
  EXPECT_EQ(v.p.palettes.table[0], (Rgb{0, 7, 9}));
  // The offset is used up by the load; left standing, it would win again over a palette file at
  // the next load.
  EXPECT_EQ(v.p.units.descriptor.palette_offset, 0);
}

TEST(ImagePaletteTest, PaletteObjectCutShortIsReportedAndLeavesThePalette) {
  Viewer v;
  std::vector<std::uint8_t> short_planes = planes();
  // 500 bytes hold the red plane and 244 bytes of green, so the object is found but cannot be
  // filled.
  short_planes.resize(500);
  v.scratch.write("short.img", image_with("3", short_planes));
  const PaletteColours before = v.in_force();
  v.run("FILE " + v.scratch.file("short.img"));
  EXPECT_TRUE(v.host.shown(kInvalidPaletteFormat));
  EXPECT_EQ(v.in_force(), before);
}

TEST(ImagePaletteTest, PaletteFileNamedByTheLabelLiesBesideIt) {
  Viewer v(kVga);
  ASSERT_EQ(write_palette_file(v.scratch.file("Scene.pal"), pseudo_colour_table(0, 16, {}), 16),
            "");
  // The file on disk is Scene.pal and the label says SCENE.PAL, without a directory: the name is
  // looked up beside the image and regardless of case.
  v.scratch.write("named.img", image_with("\"SCENE.PAL\""));
  v.run("FILE " + v.scratch.file("named.img"));
  ASSERT_TRUE(v.p.units.image_open);
  EXPECT_EQ(v.in_force()[1], (Rgb{92, 32, 32}));

  // A missing palette file does not stop the image from opening. The message is shown and the
  // palette of the image before stays in force.
  v.scratch.write("missing.img", image_with("\"NONE.PAL\""));
  v.run("FILE " + v.scratch.file("missing.img"));
  EXPECT_TRUE(v.p.units.image_open);
  EXPECT_TRUE(v.host.shown(kPaletteNotFound));
  EXPECT_EQ(v.in_force()[1], (Rgb{92, 32, 32}));
}

TEST(ImagePaletteTest, SavedGifBringsItsColourMapBack) {
  Viewer v;
  v.scratch.write("plain.img", image_with("0"));
  v.run("FILE " + v.scratch.file("plain.img"));
  v.run("DISPLAY");
  v.run("PAL PS 9");
  const PaletteColours shown = v.in_force();
  v.run("SAVE " + v.scratch.file("Shot.gif"));
  v.run("PAL");
  // PAL has put the default back, so what is found after the next FILE can come only from the GIF.
  ASSERT_NE(v.in_force(), shown);
  v.run("FILE " + v.scratch.file("Shot.gif"));
  ASSERT_TRUE(v.p.units.image_open);
  EXPECT_EQ(v.p.palettes.table, shown);  // the map as the file has it
  EXPECT_EQ(v.in_force()[254], shown[254]);
  EXPECT_EQ(v.in_force()[255], (Rgb{255, 255, 255}));  // shown with a white top
}

}  // namespace
}  // namespace vx
