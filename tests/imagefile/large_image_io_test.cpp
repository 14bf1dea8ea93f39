// Whole-image reads and record writes of the sizes where they take their fast
// paths: the memory copy read in bands, output records gathered in a stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "imagefile/image_fixtures.h"
#include "imagefile/image_units.h"
#include "imagefile/label_fixtures.h"

namespace vx {
namespace {

using testing::pattern_byte;
using testing::ScratchDirectory;
using testing::ScriptedDialogue;

// A file someone holds open for writing is copied whole at the open, in bands;
// any other is filled line by line, and made whole on demand.
TEST(LargeImageMemoryCopy, HoldsEveryByteOfAnImageReadInBandsOrLineByLine) {
  // 36 MB of samples from byte 6000 on: the bands start inside records.
  constexpr int kSide = 6000;
  const std::string label =
      "RECORD_TYPE = FIXED_LENGTH\r\nRECORD_BYTES = 6000\r\nLABEL_RECORDS = 1\r\n"
      "^IMAGE = 2\r\nOBJECT = IMAGE\r\n  LINES = 6000\r\n  LINE_SAMPLES = 6000\r\n"
      "  SAMPLE_BITS = 8\r\nEND_OBJECT\r\nEND\r\n";
  const std::size_t image_bytes = std::size_t{kSide} * kSide;
  std::vector<std::uint8_t> file(kSide + image_bytes, ' ');
  std::copy(label.begin(), label.end(), file.begin());
  for (std::size_t i = kSide; i < file.size(); ++i) file[i] = pattern_byte(i);
  ScratchDirectory scratch;
  std::string path = scratch.write("LARGE.IMG", file);

  for (bool writer_open : {true, false}) {
    SCOPED_TRACE(writer_open ? "held open for writing" : "left alone");
    OwnedFile writer(writer_open ? std::fopen(path.c_str(), "r+b") : nullptr);
    Allocator allocator;
    MemoryStore store;
    ImageUnits units;
    ScriptedDialogue dialogue;
    OpenResult opened =
        open_image_for_reading(units, allocator, store, 0, path, label_reading_with(dialogue));
    ASSERT_EQ(opened.message, "");
    ASSERT_TRUE(has_memory_copy(units));
    if (writer_open) EXPECT_EQ(units.memory_lines, nullptr);
    complete_memory_copy(units);
    std::span<const std::uint8_t> held = store.view(units.memory);
    ASSERT_EQ(held.size(), image_bytes);
    EXPECT_EQ(std::memcmp(held.data(), file.data() + kSide, image_bytes), 0);
    EXPECT_EQ(close_image(units, 0), "");
  }
}

TEST(OutputRecords, LandAtTheirPlaceWhateverTheOrderOfTheWrites) {
  ScratchDirectory scratch;
  std::string path = scratch.file("OUT.DAT");
  RecordUnits units;
  ASSERT_EQ(units.open(1, path, 'W').message, "");
  // Record r holds the byte r + 1; record 6 is never written.
  auto put = [&](std::int64_t first, std::int64_t count) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) * kDiskRecordBytes);
    for (std::int64_t r = 0; r < count; ++r)
      std::fill_n(bytes.begin() + r * kDiskRecordBytes, kDiskRecordBytes,
                  static_cast<std::uint8_t>(first + r + 1));
    EXPECT_EQ(units.write(1, bytes, first, count), "") << first;
  };
  put(0, 2);
  put(5, 1);
  put(2, 1);
  // Asking the size moves the stream to the end of the file.
  EXPECT_EQ(units.data_bytes(1), 6 * kDiskRecordBytes);
  put(3, 1);
  put(7, 1);
  put(4, 1);
  ASSERT_EQ(units.close(1), "");

  ASSERT_EQ(units.open(1, path, 'R').message, "");
  std::vector<std::uint8_t> back(8 * kDiskRecordBytes);
  ASSERT_EQ(units.read(1, back, 0, 8).records, 8);
  for (std::size_t r = 0; r < 8; ++r) {
    std::uint8_t expected = r == 6 ? 0 : static_cast<std::uint8_t>(r + 1);
    EXPECT_EQ(back[r * kDiskRecordBytes], expected) << r;
    EXPECT_EQ(back[r * kDiskRecordBytes + kDiskRecordBytes - 1], expected) << r;
  }
  EXPECT_EQ(units.close(1), "");
}

}  // namespace
}  // namespace vx
