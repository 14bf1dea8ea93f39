/*
 * Writes small image files with known bytes into a scratch directory, opens them on numbered units
 * and compares what comes back with values worked out from the label. Free functions build the
 * label text and padded files; the fixture owns the units, allocator and memory store and wraps
 * opening and reading. A test has to open before it reads, because the reading helper sizes its
 * buffer from the open unit's sample width. Lines and samples count from 1. After each test the
 * fixture closes the units and checks that neither the allocator nor the store still holds
 * anything.
 */
#include "imagefile/image_units.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "imagefile/image_fixtures.h"
#include "imagefile/label_fixtures.h"

namespace vx {
namespace {

using testing::EnvironmentSetting;
using testing::pattern_byte;
using testing::ScratchDirectory;
using testing::ScriptedDialogue;

// The image pointer counts records from 1, so it is one more than the label records: with
// 1024-byte records and 2 of them the pointer is 3 and the image starts at byte 2048. The text is
// not padded here; the caller must fill it up to record_bytes * label_records.
std::string keyword_label(int record_bytes, int label_records, const std::string& object_lines) {
  return "RECORD_TYPE = FIXED_LENGTH\r\nRECORD_BYTES = " + std::to_string(record_bytes) +
         "\r\nLABEL_RECORDS = " + std::to_string(label_records) +
         "\r\n^IMAGE = " + std::to_string(label_records + 1) + "\r\nOBJECT = IMAGE\r\n" +
         object_lines + "END_OBJECT\r\nEND\r\n";
}

// Gives the object_lines for keyword_label. Each line ends in CR LF, so a caller can append
// further keywords directly.
std::string geometry(int lines, int samples, int bits) {
  return "  LINES = " + std::to_string(lines) + "\r\n  LINE_SAMPLES = " + std::to_string(samples) +
         "\r\n  SAMPLE_BITS = " + std::to_string(bits) + "\r\n";
}

// A file of pattern bytes whose first bytes are the label, blank-padded.
std::vector<std::uint8_t> patterned_file(const std::string& label, std::size_t label_bytes,
                                         std::size_t total) {
  // The label must fit in label_bytes and label_bytes in total, or the fill and the copy run past
  // the vector. The pattern follows the offset in the file, not in the image, so the byte at file
  // offset 2048 is pattern_byte(2048).
  std::vector<std::uint8_t> file(total);
  for (std::size_t i = 0; i < total; ++i) file[i] = pattern_byte(i);
  std::fill_n(file.begin(), label_bytes, ' ');
  std::copy(label.begin(), label.end(), file.begin());
  return file;
}

// Holds one set of units with the allocator and store behind them, fresh for each test, so a leak
// found in TearDown belongs to the test that just ran.
class ImageUnitsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Closes all units, also those a failed assertion left open. The messages are dropped because
    // a test need not have opened each unit; what counts are the two totals that follow.
    for (int unit = 0; unit < kUnitCount; ++unit) static_cast<void>(close_image(units, unit));
    EXPECT_EQ(allocator.total_held(), 0u);
    EXPECT_EQ(store.blocks_held(), 0u);
  }

  // Questions the label reader may ask go to the scripted dialogue rather than to a terminal.
  OpenResult open(const std::string& path, int unit = 0) {
    return open_image_for_reading(units, allocator, store, unit, path,
                                  label_reading_with(dialogue));
  }

  // The buffer size comes from the open unit's sample_bits, so the unit must be open and its
  // number valid before the call: it is used as an index before read_samples can refuse it.
  std::vector<std::uint8_t> read(int line, int first, int count, int unit = 0) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(
        sample_bytes(units.unit[static_cast<std::size_t>(unit)].sample_bits, count)));
    last_message = read_samples(units, unit, line, first, count, out);
    return out;
  }

  // Reads from unit 0, one 32-bit number per sample whatever the stored width.
  std::vector<std::int32_t> values(int line, int first, int count) {
    std::vector<std::int32_t> out(static_cast<std::size_t>(count));
    last_message = read_line_values(units, 0, line, first, count, out);
    return out;
  }

  // Declared first and so destroyed last: the directory is removed after the units and the store
  // are gone.
  ScratchDirectory scratch;
  Allocator allocator;
  MemoryStore store;
  ImageUnits units;
  ScriptedDialogue dialogue;
  // Set by read and values, not by open, which returns its message in the result. It is
  // overwritten by the next read, so check it straight away.
  std::string last_message;
};

TEST_F(ImageUnitsTest, SamplesComeFromLineLengthPrefixAndImageStart) {
  // 988 samples and a 12-byte prefix: lines of 1000 bytes from byte 2048 on.
  std::string label = keyword_label(1024, 2, geometry(5, 988, 8) + "  LINE_PREFIX_BYTES = 12\r\n");
  std::string path = scratch.write("PREFIX.IMG", patterned_file(label, 2048, 2048 + 5000));
  // The same expectations are run with the memory copy and without it, so both ways of reading
  // must agree on the offsets.
  for (bool memory : {true, false}) {
    units.memory_switch = memory;
    OpenResult opened = open(path);
    ASSERT_EQ(opened.message, "");
    EXPECT_EQ(has_memory_copy(units), memory);
    const UnitDescriptor& d = units.unit[0];
    EXPECT_EQ(d.lines, 5);
    EXPECT_EQ(d.samples, 988);
    EXPECT_EQ(d.line_length, 1000);
    std::vector<std::uint8_t> run = read(3, 11, 10);
    ASSERT_EQ(last_message, "");
    for (std::size_t i = 0; i < run.size(); ++i)
      EXPECT_EQ(run[i], pattern_byte(2048 + 2000 + 12 + 10 + i));
    // Asking the memory copy directly shows that it holds the same run; without a copy there is
    // nothing to compare.
    if (memory) {
      std::vector<std::uint8_t> held(10);
      ASSERT_EQ(read_memory_samples(units, 3, 11, 10, held), "");
      EXPECT_EQ(held, run);
    }
    read(6, 1, 1);
    EXPECT_EQ(last_message, "Line off image");
    read(0, 1, 1);
    EXPECT_EQ(last_message, "Line off image");
    // Closed before the next pass, which opens the same unit with the other switch setting.
    ASSERT_EQ(close_image(units, 0), "");
  }
}

TEST_F(ImageUnitsTest, SixteenAndThirtyTwoBitSamplesFollowTheLabelsByteOrderAndSign) {
  struct Case {
    const char* sample_type;
    int bits;
    std::vector<std::uint8_t> stored;
    std::vector<std::int32_t> expected;
  };
  // The bytes 40 9C, low byte first, make 0x9C40 = 40000, which as a signed word is 40000 - 65536
  // = -25536. The same value stored high byte first is 9C 40. With no SAMPLE_TYPE the words are
  // taken as signed and low byte first. The long 00 01 02 03 is 0x00010203 = 66051.
  const Case cases[] = {
      {"", 16, {0x40, 0x9C, 0x05, 0x00}, {-25536, 5}},
      {"LSB_INTEGER", 16, {0x40, 0x9C, 0x05, 0x00}, {-25536, 5}},
      {"MSB_INTEGER", 16, {0x9C, 0x40, 0x00, 0x05}, {-25536, 5}},
      {"UNSIGNED_INTEGER", 16, {0x9C, 0x40, 0x00, 0x05}, {40000, 5}},
      {"MSB_INTEGER", 32, {0x00, 0x01, 0x02, 0x03, 0xFF, 0xFF, 0xFF, 0xFE}, {66051, -2}},
      {"VAX_INTEGER", 32, {0x03, 0x02, 0x01, 0x00, 0xFE, 0xFF, 0xFF, 0xFF}, {66051, -2}},
  };
  for (const Case& c : cases) {
    // An empty type leaves the whole SAMPLE_TYPE line out, which tests the default and not an
    // empty value.
    std::string type =
        *c.sample_type != '\0' ? std::string("  SAMPLE_TYPE = ") + c.sample_type + "\r\n" : "";
    std::string label = keyword_label(2048, 1, geometry(1, 2, c.bits) + type);
    std::string path = scratch.write("WORDS.IMG", testing::labelled_file(label, 2048, c.stored));
    // Unit 0 still holds the image of the previous case here, so opening over an open unit has to
    // succeed as well.
    ASSERT_EQ(open(path).message, "") << c.sample_type;
    EXPECT_EQ(values(1, 1, 2), c.expected) << c.sample_type << " " << c.bits;
    // The raw run is in the machine's order too.
    std::vector<std::uint8_t> run = read(1, 1, 1);
    std::int32_t first = 0;
    if (c.bits == 16) {
      std::int16_t word = 0;
      std::memcpy(&word, run.data(), 2);
      // An int16_t cannot hold 40000 and shows it as -25536; the cast to uint16_t brings the
      // unsigned case back to the expected number.
      first = c.expected[0] == 40000 ? static_cast<std::uint16_t>(word) : word;
    } else {
      std::memcpy(&first, run.data(), 4);
    }
    EXPECT_EQ(first, c.expected[0]) << c.sample_type;
  }
}

TEST_F(ImageUnitsTest, UnsignedLongSamplesBeyondTheLargestValueTakeIt) {
  std::string label =
      keyword_label(2048, 1, geometry(1, 3, 32) + "  SAMPLE_TYPE = UNSIGNED_INTEGER\r\n");
  // High byte first these are 4294967295, 2147483648 and 2147483646. The first two exceed
  // INT32_MAX (2147483647) and are held at it; the third fits and must come back unchanged.
  const std::vector<std::uint8_t> stored{0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0x00,
                                         0x00, 0x00, 0x7F, 0xFF, 0xFF, 0xFE};
  std::string path = scratch.write("LONGS.IMG", testing::labelled_file(label, 2048, stored));
  ASSERT_EQ(open(path).message, "");
  EXPECT_EQ(values(1, 1, 3), (std::vector<std::int32_t>{INT32_MAX, INT32_MAX, INT32_MAX - 1}));
}

TEST_F(ImageUnitsTest, PackedSamplesReadAsNumbersFromAnySample) {
  struct Case {
    int bits;
    int samples;
    std::vector<std::uint8_t> stored;
    int first;
    std::vector<std::int32_t> expected;
  };
  // The high bits of a byte come first. 12 34 50 gives the nibbles 1 2 3 4 5 and a padding 0; B0
  // 30 is 1011 0000 0011 0000, of which 12 bits are samples. Starting at sample 10 means bit 2 of
  // the second byte, hence 0, 1, 1.
  const Case cases[] = {
      {4, 5, {0x12, 0x34, 0x50}, 1, {1, 2, 3, 4, 5}},
      {4, 5, {0x12, 0x34, 0x50}, 2, {2, 3, 4}},
      {1, 12, {0xB0, 0x30}, 1, {1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1}},
      {1, 12, {0xB0, 0x30}, 3, {1, 1, 0}},
      {1, 12, {0xB0, 0x30}, 10, {0, 1, 1}},
  };
  for (const Case& c : cases) {
    std::string label = keyword_label(2048, 1, geometry(1, c.samples, c.bits));
    std::string path = scratch.write("PACKED.IMG", testing::labelled_file(label, 2048, c.stored));
    ASSERT_EQ(open(path).message, "");
    EXPECT_EQ(units.unit[0].sample_bits, c.bits);
    // The count comes from the expected list, so a case can stop before the end of the line.
    EXPECT_EQ(values(1, c.first, static_cast<int>(c.expected.size())), c.expected)
        << c.bits << " from " << c.first;
  }
}

TEST_F(ImageUnitsTest, LinesThatCrossTheBufferEdgeReadWhole) {
  // Lines of 20000 bytes: the second one runs over the end of the first buffer.
  const int samples = 10000;
  std::string label =
      keyword_label(1000, 3, geometry(4, samples, 16) + "  SAMPLE_TYPE = MSB_INTEGER\r\n");
  std::vector<std::uint8_t> image;
  for (int line = 0; line < 4; ++line)
    for (int s = 0; s < samples; ++s) {
      int v = (line * samples + s) % 30000;
      image.push_back(static_cast<std::uint8_t>(v >> 8));
      image.push_back(static_cast<std::uint8_t>(v));
    }
  // Without the memory copy the lines have to come through the file buffer, which is what is
  // tested here.
  units.memory_switch = false;
  ASSERT_EQ(open(scratch.write("EDGE.IMG", testing::labelled_file(label, 3000, image))).message,
            "");
  for (int line : {1, 2, 3, 4, 2}) {
    std::vector<std::int32_t> got = values(line, 1, samples);
    ASSERT_EQ(last_message, "") << line;
    for (int s = 0; s < samples; s += 997)
      EXPECT_EQ(got[static_cast<std::size_t>(s)], ((line - 1) * samples + s) % 30000) << line;
    EXPECT_EQ(got.back(), (line * samples - 1) % 30000) << line;
  }
}

TEST_F(ImageUnitsTest, QuickLookImageReadsPastItsFirstBuffer) {
  // 64 lines of 1000 bytes in blocks of 1892 data bytes and 156 of '^'.
  std::string label = keyword_label(1000, 2, geometry(64, 1000, 8));
  std::vector<std::uint8_t> logical = testing::labelled_file(label, 2000, {});
  for (std::size_t i = 0; i < 64000; ++i) logical.push_back(pattern_byte(i));
  std::vector<std::uint8_t> file;
  // Each turn adds one 2048-byte block. The 66000 logical bytes take 35 blocks; the last one
  // carries 66000 - 34 * 1892 = 1672 bytes and is filled up with more '^'.
  for (std::size_t at = 0; at < logical.size(); at += 1892) {
    std::size_t n = std::min<std::size_t>(1892, logical.size() - at);
    file.insert(file.end(), logical.begin() + static_cast<std::ptrdiff_t>(at),
                logical.begin() + static_cast<std::ptrdiff_t>(at + n));
    file.resize(file.size() + 2048 - n, '^');
  }
  for (bool memory : {false, true}) {
    units.memory_switch = memory;
    ASSERT_EQ(open(scratch.write("VIEW.QLK", file)).message, "");
    EXPECT_EQ(has_memory_copy(units), memory);
    for (int line : {1, 31, 64}) {
      std::vector<std::uint8_t> run = read(line, 1, 1000);
      ASSERT_EQ(last_message, "");
      for (std::size_t i = 0; i < run.size(); ++i)
        ASSERT_EQ(run[i], pattern_byte(static_cast<std::size_t>(line - 1) * 1000 + i))
            << line << " " << i;
    }
    ASSERT_EQ(close_image(units, 0), "");
  }
}

TEST_F(ImageUnitsTest, FitsUnsignedWordsComeBackWithoutTheirOffset) {
  // Each card is padded to 80 columns without line ends, and the seven cards are then blank-filled
  // to the 2880 bytes of a FITS header unit.
  std::string header;
  for (const char* card :
       {"SIMPLE  =                    T", "BITPIX  =                   16",
        "NAXIS   =                    2", "NAXIS1  =                    3",
        "NAXIS2  =                    1", "BZERO   =              32768.0", "END"})
    header += std::string(card) + std::string(80 - std::string(card).size(), ' ');
  std::vector<std::uint8_t> data{0x80, 0x00, 0x7F, 0xFF, 0x00, 0x01};
  ASSERT_EQ(open(scratch.write("WORDS.FIT", testing::labelled_file(header, 2880, data))).message,
            "");
  // The stored words are signed, high byte first: -32768, 32767 and 1. Adding BZERO = 32768 gives
  // 0, 65535 and 32769.
  EXPECT_EQ(values(1, 1, 3), (std::vector<std::int32_t>{0, 65535, 32769}));
}

TEST_F(ImageUnitsTest, AttributeBlockAheadOfTheLabelIsSkipped) {
  // A blank 2048-byte block with "19" at offsets 10 and 26 stands before the label, and the open
  // has to recognise it by its content.
  std::vector<std::uint8_t> file(2048, ' ');
  for (std::size_t at : {10u, 26u}) {
    file[at] = '1';
    file[at + 1] = '9';
  }
  std::string label = keyword_label(512, 1, geometry(2, 4, 8));
  std::vector<std::uint8_t> image = testing::labelled_file(label, 512, {1, 2, 3, 4, 5, 6, 7, 8});
  file.insert(file.end(), image.begin(), image.end());
  ASSERT_EQ(open(scratch.write("ATTR.IMG", file)).message, "");
  EXPECT_TRUE(units.records.attribute_block(0));
  EXPECT_EQ(values(2, 1, 4), (std::vector<std::int32_t>{5, 6, 7, 8}));
}

TEST_F(ImageUnitsTest, DetachedImageLiesBesideTheLabel) {
  // Paths on drive D: lead to the scratch directory for the length of this test.
  EnvironmentSetting drive{"VXDRIVE_D", scratch.path()};
  std::filesystem::create_directories(scratch.file("data"));
  std::string label = keyword_label(4, 1, geometry(2, 4, 8));
  // The pattern is exactly 10 characters long. A name without a record number puts the image at
  // the first byte of the detached file.
  label.replace(label.find("^IMAGE = 2"), 10, "^IMAGE = \"IMG.DAT\"");
  scratch.write("data/X.LBL", testing::text_bytes(label));
  // The names on disk are in lower case while the label and the opened path use upper case, so the
  // lookup has to match them regardless of case.
  scratch.write("data/img.dat", {9, 8, 7, 6, 5, 4, 3, 2});
  ASSERT_EQ(open("D:\\DATA\\X.LBL").message, "");
  EXPECT_EQ(units.label_file_path, "D:\\DATA\\X.LBL");
  EXPECT_EQ(values(2, 1, 4), (std::vector<std::int32_t>{5, 4, 3, 2}));
  ASSERT_EQ(close_image(units, 0), "");

  // A detached name that is missing is reported by the name the label gave it.
  scratch.write("data/img.dat", {});
  std::filesystem::remove(scratch.file("data/img.dat"));
  EXPECT_EQ(open("D:\\DATA\\X.LBL").message,
            "Error opening file : D:\\DATA\\IMG.DAT (No such file or directory)");
}

TEST_F(ImageUnitsTest, ImagesBeyond32767LinesAndSamplesAreRead) {
  // More than a signed 16-bit line number can hold, as is the 33000 for samples further down.
  const int lines = 40000;
  std::string label = keyword_label(2048, 1, geometry(lines, 2, 8));
  std::vector<std::uint8_t> image(static_cast<std::size_t>(lines) * 2);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = pattern_byte(i);
  ASSERT_EQ(open(scratch.write("TALL.IMG", testing::labelled_file(label, 2048, image))).message,
            "");
  EXPECT_TRUE(has_memory_copy(units));
  EXPECT_EQ(read(lines, 2, 1), std::vector<std::uint8_t>{pattern_byte(image.size() - 1)});
  ASSERT_EQ(close_image(units, 0), "");

  const int samples = 33000;
  label = keyword_label(2048, 1, geometry(1, samples, 16));
  image.assign(static_cast<std::size_t>(samples) * 2, 0);
  // With no SAMPLE_TYPE the low byte comes first, so a 7 in the last byte but one makes the last
  // sample 7.
  image[image.size() - 2] = 7;
  ASSERT_EQ(open(scratch.write("WIDE.IMG", testing::labelled_file(label, 2048, image))).message,
            "");
  EXPECT_EQ(values(1, samples, 1), std::vector<std::int32_t>{7});
}

TEST_F(ImageUnitsTest, HeadersDeclaringMoreThanTheFileHoldsReserveNothing) {
  // The label announces 30000 * 30000 = 900000000 bytes, yet three follow it. The open succeeds
  // but must not set aside memory for the announced size.
  std::string label = keyword_label(2048, 1, geometry(30000, 30000, 8));
  ASSERT_EQ(open(scratch.write("BIG.IMG", testing::labelled_file(label, 2048, {1, 2, 3}))).message,
            "");
  EXPECT_FALSE(has_memory_copy(units));
  EXPECT_EQ(store.blocks_held(), 0u);
  EXPECT_EQ(read(1, 1, 3), (std::vector<std::uint8_t>{1, 2, 3}));
  read(2, 1, 3);
  EXPECT_EQ(last_message, "Seek beyond end of file : " + scratch.file("BIG.IMG"));
}

// A one-record label of 512 bytes for 8-bit samples with the object lines given, then 512 bytes.
std::vector<std::uint8_t> bad_geometry(const std::string& object_lines) {
  return patterned_file(keyword_label(512, 1, "  SAMPLE_BITS = 8\r\n  " + object_lines + "\r\n"),
                        512, 1024);
}

TEST_F(ImageUnitsTest, BadFilesGiveMessages) {
  std::filesystem::create_directories(scratch.file("FOLDER.IMG"));
  // A pipe would block the open until a writer came.
  ASSERT_EQ(::mkfifo(scratch.file("PIPE.IMG").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(scratch.file("PIPE.GIF").c_str(), 0600), 0);
  std::string past_end = keyword_label(512, 1, geometry(2, 4, 8));
  // Record 9 of 512 bytes starts at byte 4096, far behind the end of a file that consists of the
  // label text alone.
  past_end.replace(past_end.find("^IMAGE = 2"), 10, "^IMAGE = 9");
  struct Case {
    std::string name;
    std::vector<std::uint8_t> bytes;
    bool create;
    std::string message;
    std::string reason = {};  // after the path, for a file that cannot be opened
  };
  // In BACKWARD.IMG four 8-bit samples and a prefix of -4 add up to a line length of 0, which is
  // refused like the record size of 0 in NORECORD.IMG.
  const Case cases[] = {
      {"EMPTY.IMG", {}, true, "Seek beyond end of file : "},
      {"FOLDER.IMG", {}, false, "Error opening file : ", " (Is a directory)"},
      {"MISSING.IMG", {}, false, "Error opening file : ", " (No such file or directory)"},
      {"PIPE.IMG", {}, false, "Error opening file : ", " (Not an ordinary file)"},
      {"PIPE.GIF", {}, false, "Error in opening GIF file"},
      {"PAST.IMG", testing::text_bytes(past_end), true,
       "Image data lies beyond the end of the file."},
      {"NEGATIVE.IMG", bad_geometry("LINES = -5\r\n  LINE_SAMPLES = 4"), true, "No lines in image"},
      {"NARROW.IMG", bad_geometry("LINES = 2\r\n  LINE_SAMPLES = -4"), true, "No samples in image"},
      {"BACKWARD.IMG", bad_geometry("LINES = 2\r\n  LINE_SAMPLES = 4\r\n  LINE_PREFIX_BYTES = -4"),
       true, "Line length in the label is not valid"},
      {"NORECORD.IMG",
       testing::text_bytes(std::string("LBLSIZE=100 FORMAT='BYTE' TYPE='IMAGE' NL=2 NS=4 RECSIZE=0")
                               .append(100, ' ')),
       true, "Line length in the label is not valid"},
  };
  for (const Case& c : cases) {
    std::string path = c.create ? scratch.write(c.name, c.bytes) : scratch.file(c.name);
    // A message ending in ": " is completed with the path and the reason; the others are compared
    // as they stand.
    std::string expected = c.message.ends_with(": ") ? c.message + path + c.reason : c.message;
    EXPECT_EQ(open(path).message, expected) << c.name;
    // A refused open must leave the unit free and give back whatever it had allocated on the way.
    EXPECT_EQ(units.unit[0].mode, ' ') << c.name;
    EXPECT_EQ(allocator.total_held(), 0u) << c.name;
  }
  // Root may read a file without any permissions, so the refusal can be tested for other users
  // alone.
  if (::geteuid() != 0) {
    std::string locked = scratch.write("LOCKED.IMG", {1});
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    EXPECT_EQ(open(locked).message, "Error opening file : " + locked + " (Permission denied)");
  }
}

TEST_F(ImageUnitsTest, WrittenImagesReadBackWithTheirGeometry) {
  EnvironmentSetting drive{"VXDRIVE_C", scratch.path()};
  struct Case {
    int bits;
    int samples;
    std::vector<std::vector<std::uint8_t>> lines;
    std::vector<std::vector<std::int32_t>> values;
  };
  // The bytes are given as they lie in the file: 10 27 is 0x2710 = 10000 and 02 03 is 0x0302 =
  // 770, low byte first. Five 4-bit samples take three bytes, the last nibble being padding.
  const Case cases[] = {
      {8, 3, {{1, 2, 3}, {4, 5, 6}}, {{1, 2, 3}, {4, 5, 6}}},
      {4, 5, {{0x12, 0x34, 0x50}, {0xAB, 0xCD, 0xE0}}, {{1, 2, 3, 4, 5}, {10, 11, 12, 13, 14}}},
      {16, 2, {{0x10, 0x27, 0xFF, 0xFF}, {0, 1, 2, 3}}, {{10000, -1}, {256, 770}}},
  };
  for (const Case& c : cases) {
    auto count = static_cast<std::int32_t>(c.lines.size());
    // Written through unit 1 and read back through unit 0, so the geometry has to come from the
    // file and not from the state of the writing unit.
    ASSERT_EQ(open_image_for_writing(units, allocator, 1, "C:\\OUT.IMG", {count, c.samples, c.bits},
                                     {}, 256),
              "");
    // Out of order on purpose: the earlier line must survive the later write.
    for (std::int32_t line = count; line >= 1; --line)
      ASSERT_EQ(
          write_samples(units, 1, line, 1, c.samples, c.lines[static_cast<std::size_t>(line - 1)]),
          "");
    EXPECT_EQ(write_samples(units, 1, count + 1, 1, c.samples, c.lines[0]), "Line off image");
    ASSERT_EQ(close_image(units, 1), "");
    ASSERT_EQ(open("C:\\OUT.IMG").message, "") << c.bits;
    EXPECT_EQ(units.unit[0].lines, count);
    EXPECT_EQ(units.unit[0].samples, c.samples);
    EXPECT_EQ(units.unit[0].sample_bits, c.bits);
    for (std::int32_t line = 1; line <= count; ++line)
      EXPECT_EQ(values(line, 1, c.samples), c.values[static_cast<std::size_t>(line - 1)]) << c.bits;
    ASSERT_EQ(close_image(units, 0), "");
  }
}

TEST_F(ImageUnitsTest, UnitNumbersOutsideTheThreeAreRefused) {
  // The file does not exist either; the message shows that the unit number is checked first.
  OpenResult opened = open(scratch.file("X.IMG"), 3);
  EXPECT_EQ(opened.message, "Illegal unit number");
  EXPECT_EQ(opened.status, 1);
  std::vector<std::uint8_t> out(4);
  // Called directly, because the fixture's read would use -1 as an index before the check.
  EXPECT_EQ(read_samples(units, -1, 1, 1, 1, out), "Illegal unit number");
  EXPECT_EQ(close_image(units, 3), "Illegal unit number");
}

}  // namespace
}  // namespace vx
