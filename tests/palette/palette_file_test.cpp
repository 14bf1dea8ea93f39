/*
 * Checks how palettes are turned into file text and back, first on bytes in memory and then on
 * real files. The reader tells several forms apart: a labelled text table, a binary form that
 * begins with LBLSIZE, and text without a label, which gives a black palette. Three raw planes
 * inside an image have a reader of their own. Readers return an empty string on success and a
 * message otherwise, and a failed read must leave the caller's palette as it was. The last test
 * fits GIF colour maps to a display.
 */
#include "palette/palette_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "imagefile/image_fixtures.h"
#include "palette/pseudo_colour.h"

namespace vx {
namespace {

// The shortest label the tests need: KWEN in the first line marks the file as labelled, and the
// END line closes the label. Rows are appended straight after it.
constexpr std::string_view kLabel =
    "CCSD3ZF0000100000001KWEN3IF0KTL200000001 = SFDU_LABEL\n"
    "OBJECT = TABLE\n"
    "END_OBJECT\n"
    "END\n";

// Blue is 7 * i cut to a byte, so it wraps from entry 37 on. Each entry differs from the others,
// and a shifted or swapped row would show.
PaletteColours some_palette() {
  PaletteColours palette{};
  for (std::size_t i = 0; i < 256; ++i)
    palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                  static_cast<std::uint8_t>(i * 7)};
  return palette;
}

// A fill that the test files do not produce as a whole, used to see whether a read has touched the
// palette.
PaletteColours marked() {
  PaletteColours palette{};
  palette.fill({1, 2, 3});
  return palette;
}

class PaletteFileDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep tests that run at the same time out of each other's files.
    dir_ = std::filesystem::temp_directory_path() /
           ("vx_palette_file_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  void write(const std::string& name, std::string_view bytes) const {
    std::ofstream(path(name), std::ios::binary)
        .write(bytes.data(), static_cast<long>(bytes.size()));
  }
  std::filesystem::path dir_;
};

TEST(PaletteFileTextTest, SixteenColourTableHasItsLabelAndSixteenRows) {
  std::string text = palette_file_text(some_palette(), 16);
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "CCSD3ZF0000100000001KWEN3IF0KTL200000001 = SFDU_LABEL");
  EXPECT_NE(text.find("\nFILE_RECORDS                    =  29\n"), std::string::npos);
  EXPECT_NE(text.find("\n TABLE_ROWS                      =  16\n"), std::string::npos);
  EXPECT_NE(text.find("\nEND_OBJECT\nEND\n   0,   0, 255,   0\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("\n  15,  15, 240, 105\n"));
  std::size_t lines = 0;
  for (char c : text) lines += c == '\n';
  // 13 label lines and 16 rows, the same 29 that FILE_RECORDS states.
  EXPECT_EQ(lines, 29u);
}

TEST(PaletteFileTextTest, SavedTableLoadsBackOnBothColourCounts) {
  for (int colours : {16, 256}) {
    // Written and read with the same number of colours, so a 16-row table goes back entry for
    // entry and is not thinned.
    const PaletteColours original = some_palette();
    PaletteColours loaded = marked();
    ASSERT_EQ(read_palette_bytes(palette_file_text(original, colours), colours, loaded), "");
    for (std::size_t i = 0; i < static_cast<std::size_t>(colours); ++i)
      EXPECT_EQ(loaded[i], original[i]) << colours << " colours, entry " << i;
  }
}

TEST(PaletteFileReadTest, RowFormsLoadTheSameEntries) {
  struct Case {
    const char* name;
    std::string rows;
  };
  // Three numbers are a colour for the next entry in turn; with four or more, the first is the
  // entry number and those after the fourth are ignored. A number one above the row's place
  // counted from 0 means numbering from 1, so "1 10 20 30" as the first row goes to entry 0.
  const Case cases[] = {
      {"three numbers", "10 20 30\n40 50 60\n"},
      {"numbered from 0 with blanks", "0 10 20 30\n1 40 50 60\n"},
      {"numbered from 0 with commas", "0,10,20,30\n1,40,50,60\n"},
      {"commas and blanks", "0, 10, 20, 30\r\n   1,  40,  50,  60\r\n"},
      {"numbered from 1", "1 10 20 30\n2 40 50 60\n"},
      {"more than four numbers", "0 10 20 30 99\n1 40 50 60 99\n"},
  };
  for (const Case& c : cases) {
    PaletteColours palette = marked();
    ASSERT_EQ(read_palette_bytes(std::string(kLabel) + c.rows, 256, palette), "") << c.name;
    EXPECT_EQ(palette[0], (Rgb{10, 20, 30})) << c.name;
    EXPECT_EQ(palette[1], (Rgb{40, 50, 60})) << c.name;
    // Entries that no row gives are black, except the last, which is white.
    EXPECT_EQ(palette[2], (Rgb{})) << c.name;
    EXPECT_EQ(palette[255], (Rgb{255, 255, 255})) << c.name;
  }
}

TEST(PaletteFileReadTest, RowsNumberedOneTo256FillEveryEntry) {
  std::string text(kLabel);
  // Row 256 says 256, one above its place 255, and so fills entry 255. The colour given there
  // replaces the white default.
  for (int row = 1; row <= 256; ++row)
    text += std::to_string(row) + " " + std::to_string(row - 1) + " 0 " +
            std::to_string(256 - row) + "\n";
  PaletteColours palette = marked();
  ASSERT_EQ(read_palette_bytes(text, 256, palette), "");
  for (std::size_t i = 0; i < 256; ++i)
    EXPECT_EQ(palette[i],
              (Rgb{static_cast<std::uint8_t>(i), 0, static_cast<std::uint8_t>(255 - i)}));
}

TEST(PaletteFileReadTest, NumberedRowsGoToTheirEntries) {
  PaletteColours palette = marked();
  // 200 and 7 are not one above their rows' places, 0 and 1, so they are taken as entry numbers.
  // Rows need not be in order.
  ASSERT_EQ(read_palette_bytes(std::string(kLabel) + "200 1 2 3\n7 4 5 6\n", 256, palette), "");
  EXPECT_EQ(palette[200], (Rgb{1, 2, 3}));
  EXPECT_EQ(palette[7], (Rgb{4, 5, 6}));
  EXPECT_EQ(palette[0], (Rgb{}));
}

TEST(PaletteFileReadTest, LabelEndsOnlyAtAnEndLine) {
  // The row before END belongs to the label. If END_OBJECT closed it, entry 0 would become (1, 1,
  // 1). KWEN in small letters and a blank after END are both accepted.
  const std::string text =
      "kwen label\nEND_OBJECT\n 1 1 1\nEND \n9 8 7\n";  // END_OBJECT does not end it
  PaletteColours palette = marked();
  ASSERT_EQ(read_palette_bytes(text, 256, palette), "");
  EXPECT_EQ(palette[0], (Rgb{9, 8, 7}));
  EXPECT_EQ(palette[1], (Rgb{}));
}

TEST(PaletteFileReadTest, FileWithoutLabelLineLoadsBlackWithWhiteLastEntry) {
  for (int colours : {16, 256}) {
    PaletteColours palette = marked();
    ASSERT_EQ(read_palette_bytes("0 10 20 30\n1 40 50 60\n", colours, palette), "");
    // The white entry follows the number of colours: with 16 it is entry 15, and the entries above
    // it are black.
    const std::size_t last = colours == 256 ? 255 : 15;
    for (std::size_t i = 0; i < 255; ++i)
      EXPECT_EQ(palette[i], (i == last ? Rgb{255, 255, 255} : Rgb{})) << colours << " " << i;
  }
  PaletteColours empty = marked();
  EXPECT_EQ(read_palette_bytes("", 256, empty), "");
  EXPECT_EQ(empty[0], (Rgb{}));
}

TEST(PaletteFileReadTest, TableFor256ColoursFitsSixteenColours) {
  PaletteColours palette = marked();
  ASSERT_EQ(read_palette_bytes(palette_file_text(some_palette(), 256), 16, palette), "");
  // A full table is thinned by taking the middle of each group of 16, so colour 1 shows entry 24.
  for (std::size_t q = 0; q < 16; ++q) EXPECT_EQ(palette[q], some_palette()[16 * q + 8]);
}

TEST(PaletteFileReadTest, BadRowsAreInvalidAndChangeNothing) {
  const std::string huge_number(100000, '9');
  // Any bad row refuses the whole file, even after good ones, so rows may not be written to the
  // caller's palette as they are read. In the second row 256 would have to be 2 to count from 1;
  // it stands for itself and lies beyond 255. The case with a zero byte gives its length of 9,
  // because the string would otherwise end at that byte.
  const std::string cases[] = {
      "0 10\n",                          // two numbers
      "7\n",                             // one number
      "\n",                              // a blank row
      "abc\n",                           // no number at all
      "0 300 0 0\n",                     // component out of range
      "10 20 -1\n",                      // negative component
      "257 1 2 3\n",                     // entry number beyond the table
      "5 1 2 3\n256 1 2 3\n",            // 256 that is not one above the row
      "-1 1 2 3\n",                      // negative entry number
      "0 1 2 3\n1 1 2\n2,3\n",           // a later row goes wrong
      huge_number + " 1 2 3\n",          // a huge number
      std::string(1 << 20, '1') + "\n",  // a huge line
      std::string("1 2 3\0 4\n", 9) + "\x01\xff\x80 garbage\n",
  };
  for (const std::string& rows : cases) {
    PaletteColours palette = marked();
    EXPECT_EQ(read_palette_bytes(std::string(kLabel) + rows, 256, palette), kInvalidPaletteFormat)
        << rows.substr(0, 40);
    EXPECT_EQ(palette, marked()) << rows.substr(0, 40);
  }
}

TEST(PaletteFileReadTest, OnlyTheStartOfAHugeLineCounts) {
  PaletteColours palette = marked();
  // If the whole line counted, the 9 would make it four numbers and entry 0 would be (2, 3, 9).
  // The rest of the line must be skipped up to its end, or the 9 would become a row of its own.
  std::string rows = "1 2 3" + std::string(1 << 20, ' ') + "9\n4 5 6\n";
  ASSERT_EQ(read_palette_bytes(std::string(kLabel) + rows, 256, palette), "");
  EXPECT_EQ(palette[0], (Rgb{1, 2, 3}));
  EXPECT_EQ(palette[1], (Rgb{4, 5, 6}));
}

TEST(PaletteFileReadTest, CtrlZEndsTheText) {
  PaletteColours palette = marked();
  // The Ctrl-Z stands where a third row would start. Taken as text, it would be a row without
  // numbers and refuse the file.
  ASSERT_EQ(read_palette_bytes(std::string(kLabel) + "1 2 3\r\n4 5 6\r\n\x1a", 256, palette), "");
  EXPECT_EQ(palette[1], (Rgb{4, 5, 6}));
  // Here it follows the last digit directly: the row before it counts, and the rubbish after it is
  // not read.
  ASSERT_EQ(read_palette_bytes(std::string(kLabel) + "1 2 3\x1a\nrubbish\n", 256, palette), "");
  EXPECT_EQ(palette[0], (Rgb{1, 2, 3}));
}

TEST(PaletteFileReadTest, RowsBeyond256AreNotRead) {
  std::string text(kLabel);
  for (int row = 0; row < 256; ++row) text += "1 1 1\n";
  // This would be refused if it were read, so success shows that reading stops after 256 rows.
  text += "not a row\n";
  PaletteColours palette = marked();
  EXPECT_EQ(read_palette_bytes(text, 256, palette), "");
}

// VAX F-floating whole numbers: byte 0 low exponent bit and top fraction
// bits, byte 1 sign and high exponent bits.
std::string lblsize_palette(const std::array<std::array<std::uint8_t, 2>, 3>& first_values) {
  std::string bytes = "LBLSIZE=1024            FORMAT='REAL'  NL=1  NS=256";
  // A header of 1024 bytes is followed by three planes of 256 four-byte values, 4096 bytes in all.
  // The zero fill reads as 0.0.
  bytes.resize(4096, '\0');
  for (std::size_t plane = 0; plane < 3; ++plane) {
    bytes[1024 + plane * 1024] = static_cast<char>(first_values[plane][0]);
    bytes[1024 + plane * 1024 + 1] = static_cast<char>(first_values[plane][1]);
  }
  return bytes;
}

TEST(PaletteFileReadTest, LblsizePaletteConvertsFloatingValues) {
  // 0x80 0x40 has the exponent 129, less 128 is 1, and the fraction 0.5: 0.5 * 2 = 1. 0x7f 0x44
  // has the exponent 136 and the fraction 255/256, which gives 255. 0x40 0x41 is 0.75 * 4 = 3.
  std::string bytes = lblsize_palette({{{0x80, 0x40}, {0x7f, 0x44}, {0x40, 0x41}}});  // 1, 255, 3
  // Entry 1 red 255.0 and entry 2 red 0.0 (all zero), entry 3 red 2.0.
  bytes[1024 + 4] = 0x7f;
  bytes[1024 + 5] = 0x44;
  // Values are four bytes each, so entry 3 of the red plane lies 12 bytes in. Exponent 130 and
  // fraction 0.5 make 2.
  bytes[1024 + 12] = 0x00;
  bytes[1024 + 13] = 0x41;
  PaletteColours palette = marked();
  ASSERT_EQ(read_palette_bytes(bytes, 256, palette), "");
  EXPECT_EQ(palette[0], (Rgb{1, 255, 3}));
  EXPECT_EQ(palette[1].red, 255);
  EXPECT_EQ(palette[2], (Rgb{}));
  EXPECT_EQ(palette[3].red, 2);
  // This form gets no white last entry, unlike a text table with missing rows.
  EXPECT_EQ(palette[255], (Rgb{}));
}

TEST(PaletteFileReadTest, LblsizeHeaderWithoutDataIsInvalid) {
  // Four bytes hold only LBLS, yet the answer is an invalid file and not the black palette of
  // unlabelled text. 1024 bytes are the header alone, and 4095 are one short of the last plane.
  for (std::size_t size : {4u, 1024u, 4095u}) {
    std::string bytes = lblsize_palette({{{0x80, 0x40}, {0x80, 0x40}, {0x80, 0x40}}});
    bytes.resize(size);
    PaletteColours palette = marked();
    EXPECT_EQ(read_palette_bytes(bytes, 256, palette), kInvalidPaletteFormat) << size;
    EXPECT_EQ(palette, marked());
  }
}

TEST_F(PaletteFileDiskTest, FilesThatDoNotOpenAreNotFound) {
  PaletteColours palette = marked();
  // What cannot be opened as an ordinary file is reported as not found, which covers directories,
  // devices and pipes too. The reader may not wait on them or read without end.
  EXPECT_EQ(read_palette_file(path("NONE.PAL"), 256, palette), kPaletteNotFound);
  EXPECT_EQ(read_embedded_palette(path("NONE.IMG"), 0, palette), kPaletteNotFound);
  EXPECT_EQ(read_palette_file(dir_.string(), 256, palette), kPaletteNotFound);  // a directory
  EXPECT_EQ(read_palette_file("/dev/zero", 256, palette), kPaletteNotFound);    // endless bytes
  // A pipe with no writer would hold the open for ever.
  ASSERT_EQ(::mkfifo(path("PIPE.PAL").c_str(), 0600), 0);
  EXPECT_EQ(read_palette_file(path("PIPE.PAL"), 256, palette), kPaletteNotFound);
  EXPECT_EQ(palette, marked());
}

TEST_F(PaletteFileDiskTest, WrittenFileReadsBack) {
  ASSERT_EQ(write_palette_file(path("A.PAL"), some_palette(), 256), "");
  PaletteColours palette = marked();
  ASSERT_EQ(read_palette_file(path("A.PAL"), 256, palette), "");
  EXPECT_EQ(palette, some_palette());
  EXPECT_NE(write_palette_file(path("NO/SUCH/DIR/A.PAL"), some_palette(), 256), "");
  // With no value for VXDRIVE_D there is no place for a D: path, so the write must fail with a
  // message.
  testing::EnvironmentSetting no_drive("VXDRIVE_D", std::nullopt);
  EXPECT_EQ(write_palette_file("D:\\A.PAL", some_palette(), 256), "Unable to write palette file.");
  // Nothing reads the pipe: writing it would wait for ever.
  ASSERT_EQ(::mkfifo(path("PIPE.PAL").c_str(), 0600), 0);
  EXPECT_EQ(write_palette_file(path("PIPE.PAL"), some_palette(), 256),
            "Unable to write palette file.");
}

TEST_F(PaletteFileDiskTest, LblsizeFileReadsFromDisk) {
  write("L.PAL", lblsize_palette({{{0x80, 0x40}, {0x00, 0x00}, {0x7f, 0x44}}}));
  PaletteColours palette = marked();
  ASSERT_EQ(read_palette_file(path("L.PAL"), 16, palette), "");
  // Fitted to 16 colours: entry 0 takes entry 8, which is zero.
  EXPECT_EQ(palette[0], (Rgb{}));
  palette = marked();
  ASSERT_EQ(read_palette_file(path("L.PAL"), 256, palette), "");
  // The three values are the first of each plane: 1 for red, 0 for green and 255 for blue.
  EXPECT_EQ(palette[0], (Rgb{1, 0, 255}));
}

TEST_F(PaletteFileDiskTest, EmbeddedObjectIsReadAtItsOffset) {
  std::string image(100, 'x');
  for (int plane = 0; plane < 3; ++plane)
    for (int i = 0; i < 256; ++i) image.push_back(static_cast<char>((i + plane * 10) & 0xff));
  write("E.IMG", image);
  PaletteColours palette = marked();
  ASSERT_EQ(read_embedded_palette(path("E.IMG"), 100, palette), "");
  EXPECT_EQ(palette[0], (Rgb{0, 10, 20}));
  EXPECT_EQ(palette[255], (Rgb{255, 9, 19}));
  PaletteColours untouched = marked();
  // The file has 868 bytes, so from offset 101 only 767 of the needed 768 are left. Negative
  // offsets and those far beyond the end are refused in the same way.
  EXPECT_EQ(read_embedded_palette(path("E.IMG"), 101, untouched), kInvalidPaletteFormat);
  EXPECT_EQ(read_embedded_palette(path("E.IMG"), -5, untouched), kInvalidPaletteFormat);
  EXPECT_EQ(read_embedded_palette(path("E.IMG"), std::int64_t{1} << 40, untouched),
            kInvalidPaletteFormat);
  EXPECT_EQ(untouched, marked());
}

TEST(GifMapTest, MapIsFittedToTheDisplay) {
  const PaletteColours map = some_palette();
  PaletteColours sixteen = gif_map_for_display(map, 256, 16);
  // A GIF map gives the first entry of each group, so colour 1 shows map[16], where a palette file
  // would give entry 24.
  for (std::size_t q = 0; q < 16; ++q) EXPECT_EQ(sixteen[q], map[16 * q]);
  // A map of 16 entries or fewer (a GIF saved on 16 colours) stands as it is.
  for (int entries : {16, 2}) EXPECT_EQ(gif_map_for_display(map, entries, 16), map) << entries;
  PaletteColours full = gif_map_for_display(map, 256, 256);
  // On 256 levels the top entry is made white whatever the map holds there, here (255, 0, 249);
  // the entries checked below it stay.
  EXPECT_EQ(full[255], (Rgb{255, 255, 255}));
  EXPECT_EQ(full[254], map[254]);
  EXPECT_EQ(full[0], map[0]);
}

}  // namespace
}  // namespace vx
