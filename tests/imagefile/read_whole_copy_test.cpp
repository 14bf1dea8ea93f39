// A small image's memory copy is read whole at the open; a larger one is read
// from its file under a lease. Either shows the image as opened whatever
// becomes of the file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "imagefile/image_fixtures.h"
#include "imagefile/image_units.h"
#include "imagefile/label_fixtures.h"
#include "imagefile/memory_copy.h"

namespace vx {
namespace {

using testing::pattern_byte;
using testing::ScratchDirectory;

// Lines that start and end within the file's records.
constexpr std::int32_t kSamples = 2000;

// A label record is as long as a line, so image line n starts at byte n * 2000 of the file. A
// non-zero offset changes every sample, modulo 256.
std::vector<std::uint8_t> image_file(std::int32_t lines, std::uint8_t offset) {
  const std::string label =
      "RECORD_BYTES = 2000\r\nLABEL_RECORDS = 1\r\n^IMAGE = 2\r\n"
      "OBJECT = IMAGE\r\n  LINES = " +
      std::to_string(lines) +
      "\r\n  LINE_SAMPLES = 2000\r\n  SAMPLE_BITS = 8\r\nEND_OBJECT\r\nEND\r\n";
  std::vector<std::uint8_t> image(static_cast<std::size_t>(lines) * kSamples);
  for (std::size_t i = 0; i < image.size(); ++i)
    image[i] = static_cast<std::uint8_t>(pattern_byte(i) + offset);
  return testing::labelled_file(label, kSamples, image);
}

TEST(MemoryCopy, ReadsSmallImagesWholeAndLargerOnesUnderALease) {
  ScratchDirectory scratch;
  const std::string path = scratch.file("IMAGE.IMG");
  // The division rounds down, so this is the largest number of lines that fits in kReadWholeBytes,
  // and one more line goes over it. The two sizes tested stand on either side of that limit.
  constexpr auto kWholeLines = static_cast<std::int32_t>(kReadWholeBytes / kSamples);
  struct Change {
    const char* name;
    std::function<void(std::int32_t lines)> make;
  };
  // Rewritten and replacement files keep the line count, so only their samples tell them from the
  // original. The cut leaves 6000 bytes, which is the label record and two lines.
  const std::vector<Change> changes = {
      {"rewritten in place",
       [&](std::int32_t lines) { (void)scratch.write("IMAGE.IMG", image_file(lines, 99)); }},
      {"cut short", [&](std::int32_t) { std::filesystem::resize_file(path, 3 * kSamples); }},
      {"written by another program",
       [&](std::int32_t) {
         const std::string dd =
             "dd if=/dev/zero of=" + path + " bs=512 seek=8 count=8 conv=notrunc status=none";
         ASSERT_EQ(std::system(dd.c_str()), 0);
       }},
      {"replaced by a new file of its name",
       [&](std::int32_t lines) {
         (void)scratch.write("NEW.IMG", image_file(lines, 42));
         std::filesystem::rename(scratch.file("NEW.IMG"), path);
       }},
  };
  // The leased size last: a file system without leases ends the test there.
  for (const std::int32_t lines : {kWholeLines, kWholeLines + 1}) {
    const bool whole = lines == kWholeLines;
    for (const Change& change : changes) {
      SCOPED_TRACE(std::string(whole ? "read whole, " : "leased, ") + change.name);
      // Built and written again for every change, because the change before it has altered or
      // replaced the file.
      const std::vector<std::uint8_t> original = image_file(lines, 0);
      (void)scratch.write("IMAGE.IMG", original);
      Allocator allocator;
      MemoryStore store;
      ImageUnits units;
      testing::ScriptedDialogue dialogue;
      ASSERT_EQ(
          open_image_for_reading(units, allocator, store, 0, path, label_reading_with(dialogue))
              .message,
          "");
      ASSERT_TRUE(has_memory_copy(units));
      // memory_lines is set when lines are still to be fetched from the file. If it is null for
      // the larger size, no lease was had and the rest of the test has nothing to check.
      if (!whole && !units.memory_lines) GTEST_SKIP() << "no read leases on this file system";
      EXPECT_EQ(units.memory_lines == nullptr, whole);
      std::vector<std::uint8_t> shown(kSamples);
      // Reads one line before the change, so that the leased copy is already in use when the file
      // is altered.
      ASSERT_EQ(read_memory_samples(units, 2, 1, kSamples, shown), "");
      change.make(lines);
      std::vector<std::uint8_t> image;
      for (std::int32_t line = 1; line <= lines; ++line) {
        ASSERT_EQ(read_memory_samples(units, line, 1, kSamples, shown), "") << line;
        image.insert(image.end(), shown.begin(), shown.end());
      }
      // The label record is skipped in the original. Giving both end iterators makes a difference
      // in length fail as well as a difference in samples.
      EXPECT_TRUE(
          std::equal(image.begin(), image.end(), original.begin() + kSamples, original.end()));
      static_cast<void>(close_image(units, 0));
    }
  }
}

}  // namespace
}  // namespace vx
