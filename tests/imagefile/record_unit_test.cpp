/*
 * Checks reading and writing of files as runs of fixed-size records through numbered units, with
 * 128-byte records on disk files and 2048-byte ones on a CD-ROM. A test opens a unit, reads or
 * writes by record number through a buffer, and judges the outcome by the message (empty on
 * success), the record count and the bytes. File contents follow a known pattern, so a byte shows
 * which offset it came from. The disc tests write a small disc image and name it as the drive in
 * VXCDROM.
 */
#include "imagefile/record_unit.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "imagefile/image_fixtures.h"
#include "imagefile/image_units.h"
#include "imagefile/label_fixtures.h"

namespace vx {
namespace {

using testing::EnvironmentSetting;
using testing::pattern_byte;
using testing::ScratchDirectory;

std::vector<std::uint8_t> patterned(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = pattern_byte(i);
  return bytes;
}

TEST(CdromTimeCode, SectorsCountFromTheEndOfTheLeadIn) {
  struct Case {
    const char* name;
    bool valid;
    std::int64_t sector;
  };
  // A second holds 75 sectors and the count starts two seconds in, so CD:01:00:00 is (60 - 2) * 75
  // = 4350. Minutes and seconds stop at 59 and the last field at 74.
  const Case cases[] = {
      {"CD:00:02:00", true, 0},
      {"CD:00:02:10", true, 10},
      {"CD:01:00:00", true, 58 * 75},
      {"cd:03:25:10", true, (3 * 60 + 25 - 2) * 75 + 10},
      {"CD:59:59:74", true, (59 * 60 + 57) * 75 + 74},
      {"CD:60:00:00", false, 0},
      {"CD:00:00:75", false, 0},
      {"CD:00:60:00", false, 0},
      {"CD:AB:02:00", false, 0},
      {"CD:00:02", false, 0},
      {"CD:", false, 0},
  };
  for (const Case& c : cases) {
    // Starts at -1 because a valid code can give 0, which an untouched zero would satisfy.
    std::int64_t sector = -1;
    EXPECT_EQ(cdrom_sector(c.name, sector), c.valid) << c.name;
    if (c.valid) {
      EXPECT_EQ(sector, c.sector) << c.name;
    }
  }
}

class RecordUnitsTest : public ::testing::Test {
 protected:
  ScratchDirectory scratch;
  RecordUnits units;
};

TEST_F(RecordUnitsTest, DiskRecordsStartAfterAnAttributeBlockWhenOneIsSet) {
  std::string path = scratch.write("DISK.IMG", patterned(4096));
  UnitOpenResult opened = units.open(1, path, 'r');
  ASSERT_EQ(opened.message, "");
  EXPECT_EQ(opened.record_size, 128);
  std::vector<std::uint8_t> buffer(256);
  // The setting applies to a unit already open: record 3 starts at byte 384 without the block and
  // at 2048 + 384 = 2432 with it.
  for (bool attribute : {false, true}) {
    units.set_attribute_block(1, attribute);
    RecordReadResult got = units.read(1, buffer, 3, 2);
    ASSERT_EQ(got.message, "");
    EXPECT_EQ(got.records, 2);
    EXPECT_EQ(buffer[0], pattern_byte(384 + (attribute ? 2048 : 0)));
  }
  // The last record is short: it counts, and what lies past the end is zero.
  units.set_attribute_block(1, false);
  // Record 31 starts at byte 3968 and is the last of the file's 32, so one of the two asked for is
  // counted. Byte 200 of the buffer belongs to the other and held data from the reads above.
  RecordReadResult got = units.read(1, buffer, 31, 2);
  EXPECT_EQ(got.records, 1);
  EXPECT_EQ(buffer[200], 0);
  // Record 32 would start at byte 4096, the file's size, and that already counts as beyond the
  // end.
  EXPECT_EQ(units.read(1, buffer, 32, 2).message, "Seek beyond end of file : " + path);
  EXPECT_EQ(units.close(1), "");
  EXPECT_EQ(units.read(1, buffer, 0, 1).message, "Error reading from file : ");
}

TEST_F(RecordUnitsTest, WrittenRecordsLandAtTheirPlace) {
  std::string path = scratch.file("OUT.DAT");
  ASSERT_EQ(units.open(2, path, 'W').message, "");
  std::vector<std::uint8_t> record(128, 0xAB);
  // Writing record 2 of an empty file leaves records 0 and 1 as a gap of 256 bytes, which must
  // read back as zeros.
  ASSERT_EQ(units.write(2, record, 2, 1), "");
  ASSERT_EQ(units.close(2), "");
  ASSERT_EQ(units.open(2, path, 'R').message, "");
  std::vector<std::uint8_t> back(384);
  ASSERT_EQ(units.read(2, back, 0, 3).records, 3);
  EXPECT_EQ(back[255], 0);
  EXPECT_EQ(back[256], 0xAB);
  // A unit opened for reading takes no writes.
  EXPECT_EQ(units.write(2, record, 0, 1), "Error writing to file : " + path);
  EXPECT_EQ(
      units.open(0, scratch.file("NO/WHERE.DAT"), 'W').message,
      "Error opening file : " + scratch.file("NO/WHERE.DAT") + " (No such file or directory)");
}

// Large runs go straight to the file, past what the stream holds, and small
// ones after them still land at their places.
TEST_F(RecordUnitsTest, LargeAndSmallWritesLandAtTheirPlaces) {
  std::string path = scratch.file("MIXED.DAT");
  ASSERT_EQ(units.open(1, path, 'W').message, "");
  // A run of this many records is longer than kDirectWriteBytes. The file needs three records
  // more, since the highest one written is large + 2.
  const std::int64_t large = static_cast<std::int64_t>(kDirectWriteBytes) / kDiskRecordBytes + 3;
  std::vector<std::uint8_t> want(static_cast<std::size_t>((large + 3) * kDiskRecordBytes), 0);
  auto write = [&](std::int64_t first, std::int64_t count, std::uint8_t value) {
    std::vector<std::uint8_t> run(static_cast<std::size_t>(count * kDiskRecordBytes), value);
    std::copy(run.begin(), run.end(),
              want.begin() + static_cast<std::ptrdiff_t>(first * kDiskRecordBytes));
    EXPECT_EQ(units.write(1, run, first, count), "") << first;
  };
  write(0, 1, 0x11);
  write(1, large, 0x22);
  write(large + 1, 1, 0x33);
  write(large + 2, 1, 0x44);
  // Covers records 2 to large + 1, so the 0x33 written at large + 1 must be gone; if that small
  // run were still held by the stream and flushed later, it would come back over the 0x55.
  write(2, large, 0x55);
  ASSERT_EQ(units.close(1), "");
  EXPECT_EQ(testing::file_text(path), std::string(want.begin(), want.end()));
}

// A terminal takes no positioned writes: a large run reaches it through the
// stream, in order.
TEST_F(RecordUnitsTest, LargeWritesReachATerminal) {
  int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(::grantpt(terminal), 0);
  ASSERT_EQ(::unlockpt(terminal), 0);
  const std::string path = ::ptsname(terminal);
  // Raw, so that the bytes pass the line discipline unchanged.
  int side = ::open(path.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(side, 0);
  // The descriptor side stays open until the reader has finished, since on Linux reading the
  // master fails once nothing holds the other end.
  termios mode{};
  ASSERT_EQ(::tcgetattr(side, &mode), 0);
  ::cfmakeraw(&mode);
  ASSERT_EQ(::tcsetattr(side, TCSANOW, &mode), 0);
  std::vector<std::uint8_t> written = patterned(kDirectWriteBytes + 2 * kDiskRecordBytes);
  std::vector<std::uint8_t> arrived;
  // Draining has to run beside the writes, because a terminal buffers little and a large write
  // would block with no reader. The five-second poll ends the loop if bytes go missing, so the
  // comparison fails instead of the test hanging.
  std::thread reader([&] {
    std::uint8_t piece[4096];
    pollfd ready{terminal, POLLIN, 0};
    while (arrived.size() < written.size() && ::poll(&ready, 1, 5000) > 0) {
      ssize_t n = ::read(terminal, piece, sizeof piece);
      if (n <= 0) break;
      arrived.insert(arrived.end(), piece, piece + n);
    }
  });
  ASSERT_EQ(units.open(1, path, 'W').message, "");
  const std::span<const std::uint8_t> all(written);
  EXPECT_EQ(units.write(1, all.first(kDiskRecordBytes), 0, 1), "");
  EXPECT_EQ(units.write(1, all.subspan(kDiskRecordBytes), 1,
                        static_cast<std::int64_t>(all.size()) / kDiskRecordBytes - 1),
            "");
  EXPECT_EQ(units.close(1), "");
  reader.join();
  ::close(side);
  ::close(terminal);
  EXPECT_EQ(arrived, written);
}

TEST_F(RecordUnitsTest, QuickLookBlocksReadAsOneRunOfData) {
  // Three 2048-byte blocks, each 1892 bytes of data then '^' padding.
  std::vector<std::uint8_t> file;
  for (std::size_t block = 0; block < 3; ++block) {
    for (std::size_t i = 0; i < 1892; ++i) file.push_back(pattern_byte(block * 1892 + i));
    file.insert(file.end(), 2048 - 1892, '^');
  }
  std::string path = scratch.write("FRAME.qlk", file);
  ASSERT_EQ(units.open(0, path, 'R').message, "");
  EXPECT_EQ(units.data_bytes(0), 3 * 1892);
  std::vector<std::uint8_t> buffer(30720);
  RecordReadResult got = units.read(0, buffer, 0, 240);
  ASSERT_EQ(got.message, "");
  // 5676 data bytes make 44 full records and part of another: 5675 / 128 + 1 = 45.
  EXPECT_EQ(got.records, (3 * 1892 - 1) / 128 + 1);
  for (std::size_t i = 0; i < 3 * 1892; ++i) ASSERT_EQ(buffer[i], pattern_byte(i)) << i;
  // A later window maps the same way.
  ASSERT_EQ(units.read(0, buffer, 20, 2).message, "");
  // With the padding skipped, data byte 2560 is byte 668 of the second block, at file offset 2048
  // + 668 = 2716.
  EXPECT_EQ(buffer[0], pattern_byte(20 * 128));

  // Without the mark the file reads as it stands.
  file[1892] = 'x';
  // Byte 1892 is the first padding byte of the first block; with it changed, the .QLK name alone
  // does not cause unpacking, and the padding is read as data.
  path = scratch.write("PLAIN.QLK", file);
  ASSERT_EQ(units.open(0, path, 'R').message, "");
  ASSERT_EQ(units.read(0, buffer, 0, 32).message, "");
  EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 4096, file.begin()));
}

class CdromUnitsTest : public RecordUnitsTest {
 protected:
  // A disc of 24 sectors, every byte of sector k holding k.
  void SetUp() override {
    std::vector<std::uint8_t> disc;
    for (int sector = 0; sector < 24; ++sector)
      disc.insert(disc.end(), 2048, static_cast<std::uint8_t>(sector));
    disc_path = scratch.write("disc.iso", disc);
  }
  std::string disc_path;
};

TEST_F(CdromUnitsTest, TimeCodesReadSectorsOfTheDiscImage) {
  EnvironmentSetting cdrom{"VXCDROM", disc_path};
  UnitOpenResult opened = units.open(0, "cd:00:02:05", 'R');
  ASSERT_EQ(opened.message, "");
  EXPECT_EQ(opened.record_size, 2048);
  std::vector<std::uint8_t> buffer(3 * 2048);
  // The time code stands for sector 5, so record 1 is sector 6 and the third record read is sector
  // 8.
  RecordReadResult got = units.read(0, buffer, 1, 3);
  ASSERT_EQ(got.message, "");
  EXPECT_EQ(got.records, 3);
  EXPECT_EQ(buffer[0], 6);
  EXPECT_EQ(buffer[2 * 2048 + 7], 8);
  // A negative record number is taken as record 0, which is sector 5, and not as sector 1.
  ASSERT_EQ(units.read(0, buffer, -4, 1).message, "");
  EXPECT_EQ(buffer[0], 5);
  EXPECT_EQ(units.read(0, buffer, 40, 1).message, "Error reading from CD player");
  EXPECT_EQ(units.open(1, "CD:00:02:00", 'w').message, "Cannot open CD file for writing");
  EXPECT_EQ(units.open(1, "CD:60:02:00", 'R').message, "Illegal CD-ROM time code");
  // A well-formed code inside the lead-in, which would count to sector -150, still opens; the
  // failure comes with the read.
  EXPECT_EQ(units.open(1, "CD:00:00:00", 'R').message, "");
  EXPECT_EQ(units.read(1, buffer, 0, 1).message, "Error reading from CD player");
}

// A pipe would hold the open until something wrote to it.
TEST_F(CdromUnitsTest, APipeOrADirectoryIsADriveThatCannotBeRead) {
  const std::string pipe = scratch.file("pipe.iso");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  for (const std::string& device : {pipe, scratch.path()}) {
    EnvironmentSetting cdrom{"VXCDROM", device};
    RecordUnits drive;
    ASSERT_EQ(drive.open(0, "CD:00:02:00", 'R').message, "") << device;
    std::vector<std::uint8_t> buffer(2048);
    EXPECT_EQ(drive.read(0, buffer, 0, 1).message, "Error reading from CD player") << device;
  }
}

TEST_F(CdromUnitsTest, WithoutADriveTheFirstOpenSaysSo) {
  EnvironmentSetting cdrom{"VXCDROM", std::nullopt};
  UnitOpenResult opened = units.open(0, "CD:00:02:00", 'R');
  EXPECT_TRUE(opened.no_cdrom);
  EXPECT_EQ(opened.message, "MSCDEX not installed.\n");
}

TEST_F(CdromUnitsTest, LabelledImageOnTheDiscOpensByTimeCode) {
  std::string label =
      "RECORD_BYTES = 2048\r\nLABEL_RECORDS = 1\r\n^IMAGE = 2\r\nOBJECT = IMAGE\r\n"
      "  LINES = 2\r\n  LINE_SAMPLES = 2048\r\n  SAMPLE_BITS = 8\r\nEND_OBJECT\r\nEND\r\n";
  std::vector<std::uint8_t> disc(10 * 2048, 0);
  std::copy(label.begin(), label.end(), disc.begin() + 4 * 2048);
  std::fill_n(disc.begin() + 5 * 2048, 2048, 0x11);
  std::fill_n(disc.begin() + 6 * 2048, 2048, 0x22);
  EnvironmentSetting cdrom{"VXCDROM", scratch.write("label.iso", disc)};
  Allocator allocator;
  MemoryStore store;
  ImageUnits image;
  testing::ScriptedDialogue dialogue;
  ASSERT_EQ(open_image_for_reading(image, allocator, store, 0, "CD:00:02:04",
                                   label_reading_with(dialogue))
                .message,
            "");
  EXPECT_TRUE(has_memory_copy(image));
  std::vector<std::uint8_t> run(4);
  ASSERT_EQ(read_samples(image, 0, 2, 2045, 4, run), "");
  EXPECT_EQ(run, std::vector<std::uint8_t>(4, 0x22));
  ASSERT_EQ(close_image(image, 0), "");
  EXPECT_EQ(store.blocks_held(), 0u);
}

}  // namespace
}  // namespace vx
