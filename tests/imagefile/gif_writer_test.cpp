// GIF output against giflib's encoder: the same calls must give the same bytes.

#include "imagefile/gif_writer.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "imagefile/image_fixtures.h"
#include "imagefile/image_units.h"

namespace vx {
namespace {

using testing::file_text;
using testing::ScratchDirectory;

enum class Pattern { kRandom, kFlat, kStripes, kRamp };

// Pixels lie line by line with no padding, so pixel (sample, line) is at line * width + sample.
// Both encoders are fed from this one run of bytes.
struct Picture {
  int width = 0;
  int height = 0;
  int bits = 8;
  int colours = 256;  // of the display, for the colour resolution
  std::vector<std::uint8_t> pixels;
};

// Pixels use all 8 bits whatever the image's bits, as the encoder masks them.
Picture make_picture(int width, int height, int bits, int colours, Pattern pattern) {
  Picture picture{width, height, bits, colours, {}};
  picture.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // The seed comes from the size and the bits alone, and the standard fixes the sequence of
  // mt19937, so a failing random case gives the same pixels on the next run.
  std::mt19937 random(static_cast<unsigned>(width * 131 + height * 7 + bits));
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    const auto sample = static_cast<int>(i % static_cast<std::size_t>(width));
    const auto line = static_cast<int>(i / static_cast<std::size_t>(width));
    int value = 0;
    switch (pattern) {
      case Pattern::kRandom:
        value = static_cast<int>(random() & 0xFF);
        break;
      case Pattern::kFlat:
        value = 0xA5;
        break;
      case Pattern::kStripes:
        value = (sample / 3 + line / 5) % 4 * 85;
        break;
      case Pattern::kRamp:
        value = sample + line;
        break;
    }
    picture.pixels[i] = static_cast<std::uint8_t>(value);
  }
  return picture;
}

// Each entry differs from the others and its three channels follow different rules, so entries out
// of order or swapped channels change the bytes. Entry 10 is {10, 245, 114}, as 370 wraps to 114.
PaletteColours test_palette() {
  PaletteColours palette{};
  for (int i = 0; i < 256; ++i)
    palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i),
                                            static_cast<std::uint8_t>(255 - i),
                                            static_cast<std::uint8_t>(i * 37)};
  return palette;
}

int resolution_of(int colours) {
  // Finds the fewest bits that can number the colours, held to 1 through 8: 2 colours give 1, 16
  // give 4, 256 give 8.
  int resolution = 1;
  while ((1 << resolution) < colours && resolution < 8) ++resolution;
  return resolution;
}

// giflib's file of the first `pixel_count` pixels, handed over in pieces of
// `piece` pixels.
std::string giflib_file(const std::string& path, const Picture& picture, std::size_t pixel_count,
                        std::size_t piece) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  // This text takes the place of the file's contents, so the comparison in expect_same_file fails
  // instead of a null handle being used below.
  if (gif == nullptr) return "giflib did not open";
  const int entries = 1 << picture.bits;
  // giflib makes colour maps only with a power of two entries, which the shift above ensures. With
  // no colours passed in, the loop below has to fill them.
  ColorMapObject* map = GifMakeMapObject(entries, nullptr);
  const PaletteColours palette = test_palette();
  for (int i = 0; i < entries; ++i) {
    const Rgb& c = palette[static_cast<std::size_t>(i)];
    map->Colors[i] = {c.red, c.green, c.blue};
  }
  EXPECT_EQ(
      EGifPutScreenDesc(gif, picture.width, picture.height, resolution_of(picture.colours), 0, map),
      GIF_OK);
  // EGifPutScreenDesc keeps its own copy of the map, so this one is still the caller's to free.
  GifFreeMapObject(map);
  EXPECT_EQ(EGifPutImageDesc(gif, 0, 0, picture.width, picture.height, false, nullptr), GIF_OK);
  std::vector<std::uint8_t> pixels = picture.pixels;  // giflib masks what it is given
  // The last piece may be shorter than the rest. A piece of 0 would never move on, so callers must
  // pass at least 1.
  for (std::size_t at = 0; at < pixel_count; at += piece) {
    const std::size_t count = std::min(piece, pixel_count - at);
    EXPECT_EQ(EGifPutLine(gif, pixels.data() + at, static_cast<int>(count)), GIF_OK);
  }
  // Closing writes the trailer and releases the handle, so it has to come before the file is read
  // back.
  EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
  return file_text(path);
}

// Our file of the first `pixel_count` pixels, in pieces of `piece` pixels.
std::string our_file(const std::string& path, const Picture& picture, std::size_t pixel_count,
                     std::size_t piece) {
  // The layout takes a span over this array rather than a temporary, so the colours stay alive
  // until the function returns. Only the first 1 << bits of them are handed on, 16 for a 4-bit
  // picture.
  const PaletteColours palette = test_palette();
  GifWriter writer;
  const GifLayout layout{picture.width, picture.height, picture.bits,
                         resolution_of(picture.colours),
                         std::span(palette).first(std::size_t{1} << picture.bits)};
  EXPECT_TRUE(writer.start(OwnedFile(std::fopen(path.c_str(), "wb")), layout));
  std::span<const std::uint8_t> pixels(picture.pixels.data(), pixel_count);
  for (std::size_t at = 0; at < pixel_count; at += piece)
    EXPECT_TRUE(writer.put(pixels.subspan(at, std::min(piece, pixel_count - at))));
  // The writer is still in scope when the file is read back, so finish itself must have brought
  // every byte to the file; nothing may be left for the destructor.
  EXPECT_TRUE(writer.finish());
  return file_text(path);
}

class GifWriterTest : public ::testing::Test {
 protected:
  // Runs after a failed ASSERT too, so unit 1 does not stay open when a test stops halfway. The
  // result is dropped because the unit may be closed already or never have been opened.
  void TearDown() override { static_cast<void>(close_image(units, 1)); }

  // Encodes the same pixels both ways and compares the files byte by byte. The two piece sizes are
  // separate so that one side can be cut up differently from the other.
  void expect_same_file(const Picture& picture, std::size_t pixel_count, std::size_t giflib_piece,
                        std::size_t our_piece) {
    const std::string theirs =
        giflib_file(scratch.file("giflib.gif"), picture, pixel_count, giflib_piece);
    const std::string ours = our_file(scratch.file("ours.gif"), picture, pixel_count, our_piece);
    // mismatch reads as many bytes of theirs as ours has, so the sizes must agree first. A failure
    // here leaves only this helper; the calling test goes on with its next comparison.
    ASSERT_EQ(ours.size(), theirs.size());
    auto [at, unused] = std::mismatch(ours.begin(), ours.end(), theirs.begin());
    EXPECT_EQ(at, ours.end()) << "first difference at byte " << (at - ours.begin());
  }

  // Members are destroyed in reverse order, so the units go first, while the allocator and the
  // directory still exist.
  ScratchDirectory scratch;
  Allocator allocator;
  ImageUnits units;
};

struct Case {
  int width;
  int height;
  int bits;
  int colours;
  Pattern pattern;
};

// Sizes, bits and contents that reach every code width, several clear codes
// (random pixels), long strings (flat, stripes) and the smallest images.
constexpr Case kCases[] = {
    {1, 1, 8, 256, Pattern::kFlat},       {1, 300, 8, 256, Pattern::kRamp},
    {2000, 40, 8, 256, Pattern::kRandom}, {640, 480, 8, 256, Pattern::kFlat},
    {333, 97, 8, 16, Pattern::kStripes},  {1024, 768, 4, 16, Pattern::kRamp},
    {517, 61, 1, 2, Pattern::kRandom},    {300, 200, 2, 4, Pattern::kRandom},
    {257, 255, 3, 8, Pattern::kRandom},   {129, 301, 5, 32, Pattern::kStripes},
    {999, 100, 6, 64, Pattern::kRandom},  {640, 77, 7, 128, Pattern::kRamp},
    {2, 1, 1, 256, Pattern::kStripes},    {1999, 3, 8, 256, Pattern::kStripes},
};

TEST_F(GifWriterTest, WritesTheBytesGiflibWritesLineByLineOrAllAtOnce) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << ", " << c.bits << " bits");
    const Picture picture = make_picture(c.width, c.height, c.bits, c.colours, c.pattern);
    const std::size_t all = picture.pixels.size();
    // The last comparison below hands over a third of a line at a time. A width of 2000 gives
    // pieces of 666, so the fourth runs over into the next line; widths 1 and 2 would give 0,
    // hence the minimum of 1.
    const auto line = static_cast<std::size_t>(c.width);
    expect_same_file(picture, all, all, all);
    expect_same_file(picture, all, line, line);
    // Runs that do not keep to the lines.
    expect_same_file(picture, all, line, std::max<std::size_t>(1, line / 3));
  }
}

// Closed before its last line, the file keeps the whole sub-blocks made so
// far and ends with the trailer, as giflib's does.
TEST_F(GifWriterTest, AnImageCutShortEndsAsGiflibEndsIt) {
  // Random 8-bit pixels, stripes, and random 2-bit pixels, so the cut falls in streams of quite
  // different string lengths.
  for (const Case& c : {kCases[2], kCases[4], kCases[7]}) {
    const Picture picture = make_picture(c.width, c.height, c.bits, c.colours, c.pattern);
    // For 97 lines these are 1, 48 and 96: always at least one line and always short of the whole
    // image.
    for (int lines : {1, c.height / 2, c.height - 1}) {
      SCOPED_TRACE(::testing::Message() << c.width << " x " << lines << " of " << c.height);
      const std::size_t count = static_cast<std::size_t>(c.width) * static_cast<std::size_t>(lines);
      expect_same_file(picture, count, static_cast<std::size_t>(c.width),
                       static_cast<std::size_t>(c.width));
    }
  }
}

TEST_F(GifWriterTest, PixelsPastTheImageAreRefusedAndLeaveTheFileWhole) {
  const Picture picture = make_picture(40, 3, 8, 256, Pattern::kRandom);
  const std::string path = scratch.file("OUT.GIF");
  // The geometry gives lines before samples, the reverse of make_picture's width and height: 3
  // lines of 40 samples.
  ASSERT_EQ(open_image_for_writing(units, allocator, 1, path, {3, 40, 8}, test_palette(), 256), "");
  std::span<const std::uint8_t> pixels(picture.pixels);
  ASSERT_EQ(write_samples(units, 1, 1, 1, 40, pixels.first(40)), "");
  ASSERT_EQ(write_samples(units, 1, 2, 1, 41, pixels.subspan(40)), "Line off image");
  ASSERT_EQ(write_lines(units, 1, 2, pixels.subspan(40)), "");
  // All 120 pixels are in by now, so even a line number within the image brings more than the file
  // can take.
  EXPECT_EQ(write_samples(units, 1, 3, 1, 40, pixels.first(40)), "Error writing to file : " + path);
  ASSERT_EQ(close_image(units, 1), "");
  // Equality with giflib's file shows that neither refused call left a pixel behind.
  EXPECT_EQ(file_text(path),
            giflib_file(scratch.file("giflib.gif"), picture, picture.pixels.size(), 40));
}

TEST_F(GifWriterTest, ImagesAGifCannotHoldAreNotOpened) {
  // GIF stores width and height in 16 bits, so 65535 is the largest and 65536 the first that
  // fails. Its pixels have at most 8 bits, which rules out the last geometry.
  for (ImageGeometry geometry :
       {ImageGeometry{70000, 10, 8}, ImageGeometry{10, 65536, 8}, ImageGeometry{10, 10, 16}})
    EXPECT_EQ(open_image_for_writing(units, allocator, 1, scratch.file("BIG.GIF"), geometry,
                                     test_palette(), 256),
              "Error in opening GIF file");
}

}  // namespace
}  // namespace vx
