/*
 * Writes small indexed frames as PNG files and checks them by decoding them again with a separate
 * reader. PNG keeps samples exactly, so each decoded pixel must equal the palette entry of its
 * level. The failure cases look for a non-empty message, and for a path left in place when the
 * write itself fails.
 */
#include "imagefile/png_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/png_read.h"

namespace vx {
namespace {

using testing::read_png;
using testing::RgbPicture;

// Gives each test process its own file name, so that tests run in parallel do not share a file.
class PngWriterTest : public ::testing::Test {
 protected:
  // Removing a symbolic link takes away the link and not its target, so this also suits the test
  // that links to a device.
  void TearDown() override { std::remove(path_.c_str()); }
  std::string path_ = ::testing::TempDir() + "png_writer_test_" + std::to_string(getpid()) + ".png";
};

TEST_F(PngWriterTest, LevelsAreWrittenThroughThePalette) {
  PaletteColours palette{};
  palette[0] = {0, 0, 0};
  palette[1] = {255, 0, 0};
  palette[7] = {1, 2, 3};
  palette[255] = {10, 200, 30};
  // Three samples by two lines, not square, so a swapped stride shows.
  const std::vector<std::uint8_t> levels = {0, 1, 7, 255, 1, 0};
  ASSERT_EQ(write_png(path_, Frame{levels, 3, 2, &palette}), "");

  RgbPicture back = read_png(path_);
  ASSERT_EQ(back.width, 3);
  ASSERT_EQ(back.height, 2);
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const Rgb& colour = palette[levels[i]];
    EXPECT_EQ(back.rgb[i * 3 + 0], colour.red) << "pixel " << i;
    EXPECT_EQ(back.rgb[i * 3 + 1], colour.green) << "pixel " << i;
    EXPECT_EQ(back.rgb[i * 3 + 2], colour.blue) << "pixel " << i;
  }
}

TEST_F(PngWriterTest, FramesThatCannotBeWrittenAreReported) {
  PaletteColours palette{};
  const std::vector<std::uint8_t> levels(4, 0);
  // Three samples by two lines need six levels, and only four are given.
  EXPECT_NE(write_png(path_, Frame{levels, 3, 2, &palette}), "");  // too few levels
  EXPECT_NE(write_png(path_, Frame{levels, 0, 0, &palette}), "");
  EXPECT_NE(write_png(path_, Frame{levels, 2, 2, nullptr}), "");
  EXPECT_NE(write_png("/nonexistent-directory/x.png", Frame{levels, 2, 2, &palette}), "");
  // A write that fails removes nothing: not the link it went through, nor the device behind it.
  ASSERT_EQ(::symlink("/dev/full", path_.c_str()), 0);
  // The device /dev/full opens normally but refuses written data as if the disk were full, so the
  // failure comes after the open.
  EXPECT_NE(write_png(path_, Frame{levels, 2, 2, &palette}), "");
  EXPECT_NE(write_indexed_png(path_, Frame{levels, 2, 2, &palette}, 16), "");
  EXPECT_TRUE(std::filesystem::is_symlink(path_));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

}  // namespace
}  // namespace vx
