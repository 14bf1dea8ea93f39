/*
 * Checks reading and writing GIF images through the image units, using files made by giflib whose
 * pixels are computed from their line and sample. A test opens a file on unit 0, reads runs of
 * samples in various orders and compares them with the formula, either from the memory copy or by
 * decoding as it reads. Damaged and oversized files are made by cutting or patching the bytes of a
 * good one. After each test the units are closed and must hold no memory.
 */
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>

#include "imagefile/gif_fixtures.h"
#include "imagefile/image_fixtures.h"
#include "imagefile/image_units.h"
#include "imagefile/label_fixtures.h"

namespace vx {
namespace {

using testing::pixel;
using testing::ScratchDirectory;
using testing::write_gif;

std::vector<std::uint8_t> file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class GifUnitsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (int unit = 0; unit < kUnitCount; ++unit) static_cast<void>(close_image(units, unit));
    EXPECT_EQ(allocator.total_held(), 0u);
    EXPECT_EQ(store.blocks_held(), 0u);
  }
  OpenResult open(const std::string& path) {
    LabelReading reading = label_reading_with(dialogue);
    return open_image_for_reading(units, allocator, store, 0, path, reading);
  }
  void expect_line(int line, int first, int count) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(count));
    ASSERT_EQ(read_samples(units, 0, line, first, count, out), "") << "line " << line;
    // Lines and samples count from 1 in read_samples but from 0 in pixel, hence the subtractions.
    for (int i = 0; i < count; ++i)
      EXPECT_EQ(out[static_cast<std::size_t>(i)], pixel(line - 1, first - 1 + i)) << line;
  }

  ScratchDirectory scratch;
  Allocator allocator;
  MemoryStore store;
  ImageUnits units;
  testing::ScriptedDialogue dialogue;
};

TEST_F(GifUnitsTest, InterlacedAndSequentialGifsLoadIntoMemoryWithTheirColours) {
  for (bool interlaced : {false, true}) {
    std::string path = scratch.file(interlaced ? "LACED.GIF" : "plain.gif");
    write_gif(path, 1500, 21, interlaced);
    // The messages pile up in the dialogue over both rounds, while the check below expects exactly
    // one.
    dialogue.errors.clear();
    OpenResult opened = open(path);
    ASSERT_EQ(opened.message, "");
    EXPECT_EQ(units.unit[0].lines, 21);
    EXPECT_EQ(units.unit[0].samples, 1500);
    EXPECT_EQ(units.unit[0].sample_bits, 8);
    EXPECT_TRUE(has_memory_copy(units));
    EXPECT_EQ(dialogue.errors,
              std::vector<std::string>{"Loading GIF into memory, please wait...."});
    ASSERT_TRUE(opened.gif_colours.has_value());
    EXPECT_EQ(opened.gif_colours->entries, 256);
    EXPECT_EQ(opened.gif_colours->colours[10], (Rgb{10, 0, 245}));
    // The order jumps back and forth, which would show lines stored in the order of the interlace
    // passes instead of their place in the image.
    for (int line : {1, 5, 2, 21, 8}) expect_line(line, 1, 1500);
    std::vector<std::uint8_t> held(4);
    ASSERT_EQ(read_memory_samples(units, 3, 1497, 4, held), "");
    EXPECT_EQ(held[3], pixel(2, 1499));
    ASSERT_EQ(close_image(units, 0), "");
  }
}

TEST_F(GifUnitsTest, WithoutMemoryLinesDecodeInOrderAndGoingBackStartsAgain) {
  std::string path = scratch.file("SEQ.GIF");
  write_gif(path, 40, 30, false);
  units.memory_switch = false;
  ASSERT_EQ(open(path).message, "");
  EXPECT_FALSE(has_memory_copy(units));
  expect_line(20, 1, 40);
  expect_line(10, 5, 7);
  expect_line(10, 1, 40);
  expect_line(30, 40, 1);
  std::vector<std::uint8_t> out(1);
  EXPECT_EQ(read_samples(units, 0, 31, 1, 1, out), "Line off image");
}

// Without the memory switch (NOM, or subimage) an interlaced GIF is still
// put in memory: its lines come in four passes.
TEST_F(GifUnitsTest, InterlacedGifIsHeldInMemoryEvenWithoutTheMemorySwitch) {
  std::string path = scratch.file("LACED.GIF");
  write_gif(path, 16, 19, true);
  units.memory_switch = false;
  ASSERT_EQ(open(path).message, "");
  EXPECT_TRUE(has_memory_copy(units));
  for (int line : {1, 2, 3, 5, 19, 8}) expect_line(line, 1, 16);
}

TEST_F(GifUnitsTest, HugeDeclaredGifWithLittleDataAllocatesNothingAndReportsTheLine) {
  std::string path = scratch.file("HUGE.GIF");
  write_gif(path, 2, 2, false);
  std::vector<std::uint8_t> bytes = file_bytes(path);
  // Screen and image descriptor both claim 65535 x 65535.
  std::size_t image = 13 + 3 * 256;
  ASSERT_EQ(bytes[image], ',');
  // Width and height are two bytes each, at 6 and 8 in the file and at 5 and 7 within the image
  // descriptor. Both places are patched so that the image still fits its screen.
  for (std::size_t at : {std::size_t{6}, std::size_t{8}, image + 5, image + 7})
    bytes[at] = bytes[at + 1] = 0xFF;
  scratch.write("HUGE.GIF", bytes);
  ASSERT_EQ(open(path).message, "");
  EXPECT_EQ(units.unit[0].lines, 65535);
  EXPECT_FALSE(has_memory_copy(units));
  EXPECT_EQ(store.blocks_held(), 0u);
  std::vector<std::uint8_t> out(65535);
  EXPECT_EQ(read_samples(units, 0, 2, 1, 65535, out), "Error in reading GIF line 2");
}

TEST_F(GifUnitsTest, DamagedGifsGiveMessages) {
  std::string good = scratch.file("GOOD.GIF");
  write_gif(good, 8, 8, false);
  std::vector<std::uint8_t> bytes = file_bytes(good);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string message;
  };
  // The cuts fall at successive stages: no usable header, nothing after the colour map, and an
  // image descriptor that ends after 4 bytes. Each stage has its own message.
  const Case cases[] = {
      {"TEXT.GIF", testing::text_bytes("not a gif at all"), "Error in opening GIF file"},
      {"EMPTY.GIF", {}, "Error in opening GIF file"},
      {"SCREEN.GIF", {bytes.begin(), bytes.begin() + 13 + 768}, "Error in reading GIF file"},
      {"HEAD.GIF",
       {bytes.begin(), bytes.begin() + 13 + 768 + 4},
       "Error in reading GIF image description"},
  };
  for (const Case& c : cases) {
    OpenResult opened = open(scratch.write(c.name, c.bytes));
    EXPECT_EQ(opened.message, c.message) << c.name;
    EXPECT_EQ(opened.status, 1) << c.name;
  }
  // Cut inside the pixel data: the memory copy is given up, the open stands.
  std::string cut = scratch.write("CUT.GIF", {bytes.begin(), bytes.end() - 6});
  // The trailer and the end of the pixel data are gone, so loading fails partway. Lines can still
  // be decoded one by one, so this is no reason to refuse the file.
  ASSERT_EQ(open(cut).message, "");
  EXPECT_FALSE(has_memory_copy(units));
}

TEST_F(GifUnitsTest, GifOutputReadsBack) {
  PaletteColours palette{};
  palette[3] = {1, 2, 3};
  std::string path = scratch.file("out.gif");
  // The geometry is 3 lines of 5 samples at 8 bits. Only entry 3 of the palette differs from
  // black, which is enough to show that the colours reach the file in their place.
  ASSERT_EQ(open_image_for_writing(units, allocator, 1, path, {3, 5, 8}, palette, 256), "");
  for (int line = 1; line <= 3; ++line) {
    std::vector<std::uint8_t> row(5);
    for (int s = 0; s < 5; ++s) row[static_cast<std::size_t>(s)] = pixel(line - 1, s);
    ASSERT_EQ(write_samples(units, 1, line, 1, 5, row), "");
  }
  // Closing must come before the file is opened again, since a GIF is complete only once its end
  // has been written.
  ASSERT_EQ(close_image(units, 1), "");
  OpenResult opened = open(path);
  ASSERT_EQ(opened.message, "");
  EXPECT_EQ(opened.gif_colours->colours[3], (Rgb{1, 2, 3}));
  for (int line = 1; line <= 3; ++line) expect_line(line, 1, 5);
}

}  // namespace
}  // namespace vx
