// The memory copy of an 8-bit image is filled line by line as lines are first
// read, and shows the image as it was opened however the file changes later.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "imagefile/image_fixtures.h"
#include "imagefile/image_units.h"
#include "imagefile/label_fixtures.h"

namespace vx {
namespace {

using testing::labelled_file;
using testing::pattern_byte;
using testing::ScratchDirectory;
using testing::ScriptedDialogue;

// Lines that cost work are kept once read; a file's lines are read again
// each time until the copy is made whole.
TEST(LineFilledCopy, KeepsLinesAsTheyAreReadOrAllAtOnce) {
  using Keep = LineFilledCopy::Keep;
  struct Case {
    Keep keep;
    std::vector<std::uint8_t> kept_after_reads;
    std::vector<std::int32_t> asked;
  };
  const std::vector<Case> cases = {
      {Keep::kLinesRead, {0, 0, 0, 20, 20, 20, 0, 0, 0, 0, 0, 0}, {2, 4, 1, 3, 4}},
      {Keep::kAllBeforeAChange, std::vector<std::uint8_t>(12, 0), {2, 2, 4, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keep == Keep::kLinesRead ? "lines read" : "all before a change");
    std::vector<std::uint8_t> bytes(4 * 3, 0);
    std::vector<std::int32_t> asked;
    bool file_short = true;
    LineFilledCopy copy(
        bytes, 4, 3,
        [&](std::int32_t line, std::span<std::uint8_t> out) {
          // Recorded before the failure is returned, so a failed fetch counts in the list too.
          asked.push_back(line);
          if (line == 4 && file_short) return std::string("Seek beyond end of file : X");
          std::fill(out.begin(), out.end(), static_cast<std::uint8_t>(line * 10));
          return std::string();
        },
        c.keep);
    std::span<const std::uint8_t> line;
    for (int twice = 0; twice < 2; ++twice) {
      ASSERT_EQ(copy.line(2, line), "");
      EXPECT_EQ(std::vector<std::uint8_t>(line.begin(), line.end()),
                std::vector<std::uint8_t>(3, 20));
    }
    EXPECT_EQ(bytes, c.kept_after_reads);
    // A line that cannot be had is asked for again next time.
    EXPECT_EQ(copy.line(4, line), "Seek beyond end of file : X");
    // Lines count from 1. Numbers outside 1 to 4 are refused before the source is called, which is
    // why neither 0 nor 5 appears in the asked list.
    EXPECT_EQ(copy.line(0, line), "Line off image");
    EXPECT_EQ(copy.line(5, line), "Line off image");
    file_short = false;
    EXPECT_EQ(copy.fill_all(), "");
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{10, 10, 10, 20, 20, 20, 30, 30, 30, 40, 40, 40}));
    ASSERT_EQ(copy.line(3, line), "");
    EXPECT_EQ(line.data(), bytes.data() + 6);
    EXPECT_EQ(asked, c.asked);
  }
}

constexpr int kLines = 40;
constexpr int kSamples = 300;
constexpr std::size_t kLabelBytes = 512;

// The offset is added modulo 256, so two images made with different offsets differ in every
// sample, and a single sample taken from the wrong file would show.
std::vector<std::uint8_t> image_file(std::uint8_t offset) {
  const std::string label =
      "RECORD_TYPE = FIXED_LENGTH\r\nRECORD_BYTES = 512\r\nLABEL_RECORDS = 1\r\n^IMAGE = "
      "2\r\nOBJECT = IMAGE\r\n  LINES = 40\r\n  LINE_SAMPLES = 300\r\n  SAMPLE_BITS = 8\r\n"
      "END_OBJECT\r\nEND\r\n";
  std::vector<std::uint8_t> image(std::size_t{kLines} * kSamples);
  for (std::size_t i = 0; i < image.size(); ++i)
    image[i] = static_cast<std::uint8_t>(pattern_byte(i) + offset);
  return labelled_file(label, kLabelBytes, image);
}

// Holds one image open on unit 0 for the length of a scope. A constructor cannot use the fatal
// ASSERT macros, so the result of the open is left in message, which a test must check before it
// asks for lines.
struct OpenImage {
  explicit OpenImage(const std::string& path) {
    message = open_image_for_reading(units, allocator, store, 0, path, label_reading_with(dialogue))
                  .message;
  }
  // Runs before the members are destroyed, so the store and allocator still exist while the image
  // is closed.
  ~OpenImage() { static_cast<void>(close_image(units, 0)); }
  OpenImage(const OpenImage&) = delete;
  OpenImage& operator=(const OpenImage&) = delete;

  // Samples count from 1, so a whole line is asked for as kSamples from sample 1.
  std::vector<std::uint8_t> line(std::int32_t number) {
    std::vector<std::uint8_t> out(kSamples);
    EXPECT_EQ(read_memory_samples(units, number, 1, kSamples, out), "") << number;
    return out;
  }

  Allocator allocator;
  MemoryStore store;
  ImageUnits units;
  ScriptedDialogue dialogue;
  std::string message;
};

std::vector<std::uint8_t> line_of(const std::vector<std::uint8_t>& file, std::int32_t line) {
  auto first = file.begin() + static_cast<std::ptrdiff_t>(kLabelBytes) + (line - 1) * kSamples;
  return {first, first + kSamples};
}

TEST(MemoryCopy, ShowsTheImageAsOpenedWhateverBecomesOfTheFile) {
  ScratchDirectory scratch;
  const std::vector<std::uint8_t> original = image_file(0);
  const std::string path = scratch.file("IMAGE.IMG");
  struct Case {
    const char* change;
    std::function<void()> make;
  };
  const std::vector<Case> cases = {
      {"rewritten in place", [&] { (void)scratch.write("IMAGE.IMG", image_file(99)); }},
      {"cut short", [&] { std::filesystem::resize_file(path, kLabelBytes + 3 * kSamples); }},
      {"written by another program",
       [&] {
         const std::string dd =
             "dd if=/dev/zero of=" + path + " bs=512 seek=2 count=8 conv=notrunc status=none";
         ASSERT_EQ(std::system(dd.c_str()), 0);
       }},
      {"replaced by a new file of its name",
       [&] {
         (void)scratch.write("NEW.IMG", image_file(42));
         // The rename gives the name to another file, while a handle opened earlier still refers
         // to the old one.
         std::filesystem::rename(scratch.file("NEW.IMG"), path);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    (void)scratch.write("IMAGE.IMG", original);
    // Opened afresh for each case, after the original bytes are put back, and closed at the end of
    // the pass before the next case writes the file again.
    OpenImage opened(path);
    ASSERT_EQ(opened.message, "");
    ASSERT_TRUE(has_memory_copy(opened.units));
    // One line is read before the change, so the loop below covers both a line already read and 39
    // first asked for afterwards.
    EXPECT_EQ(opened.line(2), line_of(original, 2));
    c.make();
    for (std::int32_t line = 1; line <= kLines; ++line)
      EXPECT_EQ(opened.line(line), line_of(original, line)) << line;
  }
}

// No one else can change an inflated gzip stream: its copy is filled line by
// line without a lease.
TEST(MemoryCopy, AnInflatedImageIsFilledAsItsLinesAreRead) {
  ScratchDirectory scratch;
  const std::vector<std::uint8_t> original = image_file(5);
  OpenImage opened(scratch.write("IMAGE.IMG.GZ", testing::gzipped(original)));
  ASSERT_EQ(opened.message, "");
  ASSERT_NE(opened.units.memory_lines, nullptr);
  // The last line comes first and the others out of order, so the filling cannot rely on lines
  // being read in sequence.
  for (std::int32_t line : {kLines, 1, 17})
    EXPECT_EQ(opened.line(line), line_of(original, line)) << line;
}

}  // namespace
}  // namespace vx
