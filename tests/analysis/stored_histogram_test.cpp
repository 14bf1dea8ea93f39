/*
 * Checks when a histogram stored with an image can replace counting, and how its bytes become
 * counts. One function turns a window, an image size and a choice into a byte offset, with 0 for
 * no usable histogram; the other decodes the stored bytes into bins.
 */
#include "analysis/stored_histogram.h"

#include <gtest/gtest.h>

#include <vector>

namespace vx {
namespace {

// The window is cut to e, not to the image of the case, so whole(orrin) stays 800 by 800 when the
// image is larger.
CountWindow whole(Extent e, std::int32_t first_line = 1, std::int32_t first_sample = 1,
                  std::int32_t step = 1) {
  return requested_window({first_line, first_sample, e.lines, e.samples, step}, e);
}

TEST(StoredHistogram, ChosenOnlyForTheWholeImageOrTheMissionGeometry) {
  const Extent orrin{800, 800};
  const Extent zelmar{1056, 1204};
  const Extent other{100, 120};
  struct Case {
    const char* what;
    CountWindow window;
    Extent image;
    StoredHistogramChoice choice;
    std::int64_t offset;
  } cases[] = {
      {"ORR on an Orrin image", whole(orrin), orrin, {true, false, 0}, 671496},
      {"ZEL on a Zelmar image", whole(zelmar), zelmar, {false, true, 0}, 1337472},
      {"ORR on a Zelmar image", whole(zelmar), zelmar, {true, false, 0}, 0},
      {"ORR window of 800 in a larger image", whole(orrin), zelmar, {true, false, 0}, 671496},
      {"ORR from line 2", whole(orrin, 2), orrin, {true, false, 0}, 0},
      {"ORR from sample 2", whole(orrin, 1, 2), orrin, {true, false, 0}, 0},
      {"ORR every second sample", whole(orrin, 1, 1, 2), orrin, {true, false, 0}, 0},
      {"the label's offset wins over ORR", whole(orrin), orrin, {true, false, 5000}, 5000},
      {"label offset, whole image", whole(other), other, {false, false, 2048}, 2048},
      {"label offset, part of the image", whole({50, 120}), other, {false, false, 2048}, 0},
      {"no offset, no mission", whole(orrin), orrin, {false, false, 0}, 0},
      {"a negative offset is none", whole(other), other, {false, false, -128}, 0},
      {"a negative offset is none, ORR", whole(orrin), orrin, {true, false, -128}, 671496},
  };
  for (const auto& c : cases)
    EXPECT_EQ(stored_histogram_offset(c.window, c.image, c.choice), c.offset) << c.what;
}

TEST(StoredHistogram, CountsAreLittleEndianAndHeldToTheSignedRange) {
  std::vector<std::uint8_t> bytes(kStoredHistogramBytes, 0);
  // Puts the low byte first, so 0x01020304 is stored as 04 03 02 01.
  auto put = [&](std::size_t bin, std::uint32_t count) {
    for (std::size_t i = 0; i < 4; ++i)
      bytes[4 * bin + i] = static_cast<std::uint8_t>(count >> (8 * i));
  };
  put(0, 1);
  put(1, 0x01020304);
  put(200, 0x7fffffff);
  // Taken as a signed number this would be -2.
  put(255, 0xfffffffe);
  HistogramCounts counts{};
  decode_stored_histogram(bytes, counts);
  EXPECT_EQ(counts[0], 1);
  EXPECT_EQ(counts[1], 0x01020304);
  EXPECT_EQ(counts[200], INT32_MAX);
  EXPECT_EQ(counts[255], INT32_MAX);
  EXPECT_EQ(counts[2], 0);

  HistogramCounts short_read{};
  // Bin 255 is set in the full buffer, so its zero below shows that nothing past these 11 bytes
  // was decoded.
  decode_stored_histogram(std::span(bytes).first(4 * 2 + 3), short_read);  // two counts and a piece
  EXPECT_EQ(short_read[1], 0x01020304);
  EXPECT_EQ(short_read[2], 0);
  EXPECT_EQ(short_read[255], 0);
}

}  // namespace
}  // namespace vx
