// Archive files as they come: byte orders named by the label, unsigned and
// 32-bit samples, FITS offsets, LBLSIZE binary prefixes and header lines,
// label-only files and headers that declare more than the file holds. Each
// file is typed to FILE, DISPLAY and HISTOGRAM as a user would.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "imagefile/image_units.h"
#include "platform/child_process.h"
#include "scripted/archive_session.h"

namespace vx {
namespace {

using testing::Bytes;
using testing::fits_file;
using testing::keyword_file;
using testing::Order;
using testing::put_value;
using testing::samples_of;
using testing::ScratchWorkingDirectory;
using testing::text_of;
using Session = testing::ArchiveSession;

// The stretch of DN 40000 to 60000 on 256 levels has the factor 79.
const std::vector<std::int64_t> kHighValues{32768, 40000, 45000, 50000, 60000, 65535};
// The factor is the range divided by 256, plus 1, in whole numbers: 20000 / 256 + 1 = 79. So 45000
// gives 5000 / 79 = 63 and 50000 gives 10000 / 79 = 126. Values outside the limits are drawn like
// the nearer limit, hence the two zeros and the two 253s.
const std::vector<int> kHighLevels{0, 0, 63, 126, 253, 253};
// With DN 32768 to 65535 each histogram bin is 128 DN wide.
const std::set<int> kHighBins{0, 56, 95, 134, 212, 255};

TEST(ArchiveFiles, SampleTypesNameTheByteOrderAndWhetherWordsAreUnsigned) {
  struct Case {
    const char* sample_type;
    Order order;
    std::vector<std::int64_t> values;
    const char* limits;
    std::vector<int> levels;
  };
  const std::vector<std::int64_t> kSigned{-1000, 0, 500, 1000, 32767, -32768};
  // The factor for -1000 to 1000 is 2000 / 256 + 1 = 8, so 0 gives 1000 / 8 = 125 and 500 gives
  // 1500 / 8 = 187. The values at and above the high limit share level 249.
  const std::vector<int> kSignedLevels{0, 125, 187, 249, 249, 0};
  // MSB, SUN and a type without a prefix mean high byte first; LSB, PC and VAX mean low byte
  // first. Each entry stores its values in the order its type names, so one list of levels serves
  // both orders. Read as signed, 40000 would be 40000 - 65536 = -25536, which is why MSB_INTEGER
  // shows these words at level 0.
  const Case cases[] = {
      {"MSB_UNSIGNED_INTEGER", Order::kBig, kHighValues, "SET LO 40000 HI 60000", kHighLevels},
      {"SUN_UNSIGNED_INTEGER", Order::kBig, kHighValues, "SET LO 40000 HI 60000", kHighLevels},
      {"UNSIGNED_INTEGER", Order::kBig, kHighValues, "SET LO 40000 HI 60000", kHighLevels},
      {"\"MSB_UNSIGNED_INTEGER\"", Order::kBig, kHighValues, "SET DNL=40000 DNH=60000",
       kHighLevels},
      {"LSB_UNSIGNED_INTEGER", Order::kLittle, kHighValues, "SET LO 40000 HI 60000", kHighLevels},
      {"PC_UNSIGNED_INTEGER", Order::kLittle, kHighValues, "SET LO 40000 HI 60000", kHighLevels},
      {"VAX_UNSIGNED_INTEGER", Order::kLittle, kHighValues, "SET LO 40000 HI 60000", kHighLevels},
      // Signed words above 32767 are negative and clip to the low limit.
      {"MSB_INTEGER", Order::kBig, kHighValues, "SET LO 40000 HI 60000", {0, 0, 0, 0, 0, 0}},
      {"MSB_INTEGER", Order::kBig, kSigned, "SET LO -1000 HI 1000", kSignedLevels},
      {"SUN_INTEGER", Order::kBig, kSigned, "SET LO -1000 HI 1000", kSignedLevels},
      {"INTEGER", Order::kBig, kSigned, "SET LO -1000 HI 1000", kSignedLevels},
      {"LSB_INTEGER", Order::kLittle, kSigned, "SET LO -1000 HI 1000", kSignedLevels},
      {"PC_INTEGER", Order::kLittle, kSigned, "SET LO -1000 HI 1000", kSignedLevels},
      // A type that names no order leaves the file's words as stored, low byte first.
      {"IEEE_REAL", Order::kLittle, kSigned, "SET LO -1000 HI 1000", kSignedLevels},
  };
  for (const Case& c : cases) {
    Session s;
    auto samples = static_cast<int>(c.values.size());
    s.open("WORDS.IMG",
           keyword_file(1, samples, 16, c.sample_type, samples_of(c.values, 16, c.order)));
    ASSERT_TRUE(s.program.units.image_open) << c.sample_type << s.messages();
    EXPECT_TRUE(s.host.shown("Lines :     1   Samples :     6  Sample_Bits : 16")) << s.messages();
    // Opening a 16-bit file leaves the high limit at 16383 whatever the type says. That is below
    // 40000, so SET has to come before DISPLAY.
    EXPECT_EQ(s.program.view.dn_high, 16383) << c.sample_type;
    s.run({c.limits, "DISPLAY"});
    EXPECT_EQ(s.levels(1, 1, samples), c.levels) << c.sample_type << " " << c.limits;
  }
}

// Unsigned words from a PDS label in either order and from FITS with BZERO
// 32768 all show and count the numbers the file means.
TEST(ArchiveFiles, UnsignedWordsDisplayAndCountTheirValues) {
  std::vector<std::int64_t> counted = kHighValues;
  // With bins 128 wide from 32768 on, 57000 falls in 24232 / 128 = 189 and 47000 in 14232 / 128 =
  // 111.
  counted.insert(counted.end(), {57000, 47000});  // bins 189 and 111
  std::set<int> bins = kHighBins;
  bins.insert({189, 111});
  std::vector<std::int64_t> counted_offset;
  // FITS words are signed, so the file holds each value less 32768: 32768 is stored as 0 and 65535
  // as 32767. BZERO adds the offset back.
  for (std::int64_t v : counted) counted_offset.push_back(v - 32768);
  const auto samples = static_cast<int>(counted.size());
  // The offset is a parameter so that the same stored words can be opened with it and without it.
  auto fits = [&](const std::string& bzero) {
    return fits_file({"SIMPLE  =                    T", "BITPIX  =                   16",
                      "NAXIS   =                    2",
                      "NAXIS1  =                    " + std::to_string(samples),
                      "NAXIS2  =                    1", "BSCALE  =                  1.0",
                      "BZERO   =              " + bzero},
                     samples_of(counted_offset, 16, Order::kBig));
  };
  struct Case {
    const char* what;
    std::string file;
    std::vector<int> levels;
    std::set<int> bins;
  };
  const Case cases[] = {
      {"MSB_UNSIGNED_INTEGER",
       keyword_file(1, samples, 16, "MSB_UNSIGNED_INTEGER", samples_of(counted, 16, Order::kBig)),
       kHighLevels, bins},
      {"LSB_UNSIGNED_INTEGER",
       keyword_file(1, samples, 16, "LSB_UNSIGNED_INTEGER",
                    samples_of(counted, 16, Order::kLittle)),
       kHighLevels, bins},
      {"FITS BZERO 32768", fits("32768.0"), kHighLevels, bins},
      // Without the offset the words are the signed values they hold: all
      // below 40000, and below 32768 in the first bin.
      {"FITS without BZERO", fits("0.0"), {0, 0, 0, 0, 0, 0}, {0}},
  };
  for (const Case& c : cases) {
    Session s;
    s.open("HIGH.IMG", c.file);
    ASSERT_TRUE(s.program.units.image_open) << c.what << s.messages();
    s.run({"SET LO 40000 HI 60000", "DISPLAY"});
    // The two extra values serve the histogram, so the first six levels are compared.
    EXPECT_EQ(s.levels(1, 1, 6), c.levels) << c.what;
    // The limits change between the two commands. The histogram needs the range from 32768 to
    // 65535, where the bin width is 32767 / 256 + 1 = 128.
    s.run({"SET LO 32768 HI 65535", "HISTOGRAM"});
    EXPECT_EQ(s.lit_bins(), c.bins) << c.what << s.messages();
  }
}

TEST(ArchiveFiles, ThirtyTwoBitValuesInTheMillionsDisplayWithinTheirLimits) {
  // Both lists are chosen to give the same levels. Below the low limit stand -5 in one and 999999
  // and 0 in the other; above the high limit stand 4000000 and the two unsigned values in the
  // billions.
  const std::vector<std::int64_t> kSigned{1000000, 1500000, 2280000, 3560000, 4000000, -5};
  // Above 2^31 - 1 an unsigned sample stays at the top.
  const std::vector<std::int64_t> kUnsigned{999999, 1500000, 2280000, 3000000000, 4294967295, 0};
  std::vector<std::int64_t> offset_by_2_31;
  // Taking off 2^31 brings the unsigned range into signed 32-bit words: 4294967295 is stored as
  // 2147483647.
  for (std::int64_t v : kUnsigned) offset_by_2_31.push_back(v - 2147483648);
  struct Case {
    const char* what;
    std::string file;
  };
  const Case cases[] = {
      {"MSB_INTEGER", keyword_file(1, 6, 32, "MSB_INTEGER", samples_of(kSigned, 32, Order::kBig))},
      {"LSB_INTEGER",
       keyword_file(1, 6, 32, "LSB_INTEGER", samples_of(kSigned, 32, Order::kLittle))},
      {"MSB_UNSIGNED_INTEGER",
       keyword_file(1, 6, 32, "MSB_UNSIGNED_INTEGER", samples_of(kUnsigned, 32, Order::kBig))},
      {"FITS BZERO 2^31",
       fits_file({"SIMPLE  =                    T", "BITPIX  =                   32",
                  "NAXIS   =                    2", "NAXIS1  =                    6",
                  "NAXIS2  =                    1", "BZERO   =           2147483648"},
                 samples_of(offset_by_2_31, 32, Order::kBig))},
  };
  for (const Case& c : cases) {
    Session s;
    s.open("MILLIONS.IMG", c.file);
    ASSERT_TRUE(s.program.units.image_open) << c.what << s.messages();
    EXPECT_EQ(s.program.view.dn_high, 16383);
    s.run({"SET LO=1000000 HI=3560000", "DISPLAY"});
    EXPECT_TRUE(s.host.shown("DN low : 1000000   DN high : 3560000")) << s.messages();
    // DN 1000000 to 3560000 on 256 levels: factor 10001.
    EXPECT_EQ(s.levels(1, 1, 6), (std::vector<int>{0, 49, 127, 255, 255, 0})) << c.what;
    // SET without arguments shows the limits in force and must leave them as they are.
    s.run({"SET"});
    EXPECT_TRUE(s.host.shown("DN low : 1000000   DN high : 3560000             ")) << s.messages();
  }
}

// One file's byte order, sign and offset never carry over to the next one.
TEST(ArchiveFiles, EachFileReadsByItsOwnLabelAfterAnother) {
  const std::vector<std::int64_t> kSigned{-1000, 0, 500, 1000, 32767, -32768};
  const std::vector<int> kSignedLevels{0, 125, 187, 249, 249, 0};
  std::vector<std::int64_t> offset_values;
  for (std::int64_t v : kHighValues) offset_values.push_back(v - 32768);
  std::string lblsize = "LBLSIZE=100  FORMAT='HALF'  TYPE='IMAGE'  NL=1  NS=6";
  // The label is filled up to exactly the 100 bytes that LBLSIZE declares, because the samples
  // begin right after it.
  lblsize.resize(100, ' ');
  struct Step {
    const char* what;
    std::string file;
    std::vector<int> levels;
  };
  // Each step differs from the one before it in byte order and in sign, going back and forth
  // between unsigned high byte first and signed low byte first. A setting left over from the
  // previous file would therefore change the levels.
  const Step steps[] = {
      {"FITS with BZERO",
       fits_file({"SIMPLE  =                    T", "BITPIX  =                   16",
                  "NAXIS   =                    2", "NAXIS1  =                    6",
                  "NAXIS2  =                    1", "BZERO   =                32768"},
                 samples_of(offset_values, 16, Order::kBig)),
       kHighLevels},
      {"LBLSIZE, low byte first", lblsize + text_of(samples_of(kSigned, 16, Order::kLittle)),
       kSignedLevels},
      {"MSB_UNSIGNED_INTEGER",
       keyword_file(1, 6, 16, "MSB_UNSIGNED_INTEGER", samples_of(kHighValues, 16, Order::kBig)),
       kHighLevels},
      {"no SAMPLE_TYPE", keyword_file(1, 6, 16, "", samples_of(kSigned, 16, Order::kLittle)),
       kSignedLevels},
  };
  // One session opens all the files in turn, unlike the tests above, which start a new session for
  // each case.
  Session s;
  for (const Step& step : steps) {
    // The name stays the same while the contents change, so nothing remembered under the file's
    // name may be used again.
    s.open("NEXT.IMG", step.file);
    ASSERT_TRUE(s.program.units.image_open) << step.what << s.messages();
    s.run(
        {step.levels == kHighLevels ? "SET LO 40000 HI 60000" : "SET LO -1000 HI 1000", "DISPLAY"});
    EXPECT_EQ(s.levels(1, 1, 6), step.levels) << step.what;
  }
}

// LBLSIZE headers: the same picture plain, and with its words high byte
// first, 24 binary bytes before every line and one binary header line.
TEST(ArchiveFiles, LblsizeBinaryPrefixesAndHeaderLinesReadTheSameSamples) {
  struct Format {
    const char* name;
    int bits;
  };
  for (Format format : {Format{"BYTE", 8}, Format{"HALF", 16}, Format{"FULL", 32}}) {
    const int lines = 3;
    const int samples = 5;
    // The 8-bit values end at 3 * 60 + 35 = 215 and fit a byte. The others start at 1007 and need
    // two bytes, so a wrong byte order changes them.
    auto value = [&](int line, int sample) -> std::int64_t {
      return format.bits == 8 ? line * 60 + sample * 7 : line * 1000 + sample * 7;
    };
    auto vicar = [&](bool binary) {
      const int prefix = binary ? 24 : 0;
      const int header_lines = binary ? 1 : 0;
      // A record is one line with its prefix: for HALF with binary data 24 + 5 * 2 = 34 bytes. The
      // header line has the length of a full record, prefix included.
      const int record = prefix + samples * format.bits / 8;
      std::string label =
          "LBLSIZE=512             FORMAT='" + std::string(format.name) +
          "'  TYPE='IMAGE'  BUFSIZ=20480  DIM=3  EOL=0  RECSIZE=" + std::to_string(record) +
          "  ORG='BSQ'  NL=" + std::to_string(lines) + "  NS=" + std::to_string(samples) +
          "  NB=1  N1=5  N2=3  N3=1  N4=0  NBB=" + std::to_string(prefix) +
          "  NLB=" + std::to_string(header_lines) + "  HOST='SUN-SOLR'  INTFMT='" +
          (binary ? "HIGH" : "LOW") + "'  REALFMT='IEEE'";
      Bytes file(label.begin(), label.end());
      file.resize(512, 0);  // labels are padded with NULs
      // The filler of the header line, and the other one used for the prefixes, would show up as
      // wrong levels if they were read as samples.
      file.insert(file.end(), static_cast<std::size_t>(header_lines * record), 0xE7);
      for (int line = 1; line <= lines; ++line) {
        file.insert(file.end(), static_cast<std::size_t>(prefix), 0xC3);
        for (int sample = 1; sample <= samples; ++sample)
          put_value(file, value(line, sample), format.bits / 8,
                    binary ? Order::kBig : Order::kLittle);
      }
      return text_of(file);
    };
    // Indexed by the flag binary: 0 holds the plain file's levels and 1 those of the file with
    // prefixes.
    std::vector<std::vector<int>> shown[2];
    for (bool binary : {false, true}) {
      Session s;
      s.open("VICAR.IMG", vicar(binary));
      ASSERT_TRUE(s.program.units.image_open) << format.name << s.messages();
      s.run({format.bits == 8 ? "SET LO 0 HI 256" : "SET LO 0 HI 4096", "DISPLAY"});
      for (int line = 1; line <= lines; ++line) shown[binary].push_back(s.levels(line, 1, samples));
    }
    EXPECT_EQ(shown[1], shown[0]) << format.name;
    // 256 DN on 256 levels is factor 2; 4096 DN is factor 17.
    int sample_1_of_line_3 = format.bits == 8 ? (3 * 60 + 7) / 2 : (3 * 1000 + 7) / 17;
    // The comparison of the two files would also pass if both were read wrongly in the same way,
    // so one level is checked by its number: 187 / 2 = 93 for bytes and 3007 / 17 = 176 for the
    // longer words.
    EXPECT_EQ(shown[1][2][0], sample_1_of_line_3) << format.name;
  }
}

// An 8 x 8 picture whose sample (line, sample) is 16 x line + sample, so
// every misplaced byte shows.
Bytes small_picture(std::size_t lead = 0) {
  // The lead byte is 90 = 16 * 5 + 10. Samples go up to 8, so this value does not occur in the
  // picture and would show a wrong start.
  Bytes image(lead, 0x5A);
  for (int line = 1; line <= 8; ++line)
    for (int sample = 1; sample <= 8; ++sample)
      image.push_back(static_cast<std::uint8_t>(16 * line + sample));
  return image;
}

// Builds a label for records of 8 bytes, the length of one picture line. The pointer is passed in
// as text, so the tests can give the place of the picture as a record, a byte or a file name.
std::string small_label(const std::string& pointer, const std::string& line_end = "\r\n") {
  std::string label;
  for (const char* line : {"PDS_VERSION_ID = PDS3", "RECORD_TYPE = FIXED_LENGTH",
                           "RECORD_BYTES = 8", "FILE_RECORDS = 10", "LABEL_RECORDS = 1"})
    label += line + line_end;
  label += "^IMAGE = " + pointer + line_end;
  for (const char* line :
       {"OBJECT = IMAGE", "  LINES = 8", "  LINE_SAMPLES = 8", "  SAMPLE_BITS = 8",
        "  SAMPLE_TYPE = MSB_UNSIGNED_INTEGER", "END_OBJECT = IMAGE", "END"})
    label += line + line_end;
  return label;
}

std::string padded(std::string label, std::size_t size, char pad) {
  // A label longer than size is cut to it, so what is appended begins at the same byte either way.
  label.resize(size, pad);
  return label;
}

TEST(ArchiveFiles, LabelFormsAndDetachedFilesReadTheSamePicture) {
  struct Case {
    const char* what;
    std::string label;      // FILE opens SCENE.LBL
    std::string data_name;  // the detached file as named on the disk
    std::size_t lead = 0;   // bytes before the picture in it
  };
  const std::string picture = text_of(small_picture());
  // Records and bytes in pointers count from 1. Record 33 starts at byte offset 32 * 8 = 256, just
  // after the padded label, and so does 257 <BYTES>. In the detached files record 3 starts at 2 *
  // 8 = 16 and 17 <BYTES> at 16 too, which matches the lead of 16.
  const Case cases[] = {
      {"attached, CR LF lines, blank padded", padded(small_label("33"), 256, ' ') + picture, ""},
      {"attached, LF lines", padded(small_label("33", "\n"), 256, ' ') + picture, ""},
      {"attached, padded with NULs", padded(small_label("33"), 256, '\0') + picture, ""},
      {"attached, pointer in bytes", padded(small_label("257 <BYTES>"), 256, ' ') + picture, ""},
      {"detached, named in lower case", small_label("\"scene.img\""), "scene.img"},
      {"detached, mixed case on the disk", small_label("\"SCENE.IMG\""), "Scene.Img"},
      {"detached with a record", small_label("(\"scene.img\", 3)"), "scene.img", 16},
      {"detached with a record, no blank", small_label("(\"SCENE.IMG\",3)"), "SCENE.IMG", 16},
      {"detached with a byte offset", small_label("(\"scene.img\", 17 <BYTES>)"), "scene.img", 16},
  };
  for (const Case& c : cases) {
    Session s;
    // The detached file must be on the disk before FILE reads the label that names it. Attached
    // cases have no data name and skip this.
    if (!c.data_name.empty()) s.directory.write(c.data_name, text_of(small_picture(c.lead)));
    s.open("SCENE.LBL", c.label);
    ASSERT_TRUE(s.program.units.image_open) << c.what << s.messages();
    EXPECT_TRUE(s.host.shown("Lines :     8   Samples :     8  Sample_Bits :  8")) << c.what;
    // No limits are set, so the 8-bit samples have to appear with their own values as levels.
    s.run({"DISPLAY"});
    for (int line = 1; line <= 8; ++line)
      for (int sample = 1; sample <= 8; ++sample)
        ASSERT_EQ(s.program.device.read_pixel(line, sample), 16 * line + sample)
            << c.what << " line " << line << " sample " << sample;
  }
}

constexpr char kPastTheEnd[] = "Image data lies beyond the end of the file.";

// Declares 100 x 100 bytes of picture but ends after the label's 512 bytes.
std::string lblsize_header_only() {
  return padded("LBLSIZE=512  FORMAT='BYTE'  TYPE='IMAGE'  RECSIZE=100  NL=100  NS=100", 512, '\0');
}

TEST(ArchiveFiles, LabelsWithoutTheirImageDataSaySoAtOnce) {
  struct Case {
    const char* what;
    std::string label;
    std::string data;  // DATA.IMG, when the label names it
  };
  // Record 100 would start at offset 99 * 8 = 792, past the 256 + 64 = 320 bytes of the attached
  // file. Record 12 would start at 88, past the 64 bytes of the detached one.
  const Case cases[] = {
      {"keyword label alone", padded(small_label("33"), 256, ' '), ""},
      {"pointer past the end", padded(small_label("100"), 256, ' ') + text_of(small_picture()), ""},
      {"detached file empty", small_label("\"DATA.IMG\""), std::string()},
      {"detached record past its end", small_label("(\"DATA.IMG\", 12)"), text_of(small_picture())},
      {"FITS header alone",
       fits_file({"SIMPLE  =                    T", "BITPIX  =                    8",
                  "NAXIS   =                    2", "NAXIS1  =                  100",
                  "NAXIS2  =                  100"},
                 {}),
       ""},
      {"LBLSIZE header alone", lblsize_header_only(), ""},
  };
  for (const Case& c : cases) {
    Session s;
    // The file is written for every case and is empty where the label does not name it.
    s.directory.write("DATA.IMG", c.data);
    // Taken before the open, so that a refused file can be shown to leave no memory reserved.
    std::uint64_t held = s.program.allocator.total_held();
    s.open("ALONE.LBL", c.label);
    EXPECT_FALSE(s.program.units.image_open) << c.what;
    EXPECT_EQ(s.program.allocator.total_held(), held) << c.what;
    ASSERT_FALSE(s.host.messages.empty()) << c.what;
    EXPECT_TRUE(s.host.shown(kPastTheEnd)) << c.what << s.messages();
    EXPECT_FALSE(s.host.shown("Lines :")) << c.what;
    // Clearing the list makes sure that the message found next comes from DISPLAY and not from
    // FILE.
    s.host.messages.clear();
    s.run({"DISPLAY"});
    EXPECT_TRUE(s.host.shown("Use the 'FILE fname' command to select image")) << c.what;
  }
}

// A GIF of 65535 x 65535 pixels with a few bytes of picture data.
std::string oversized_gif(bool interlaced) {
  Bytes gif{'G',  'I', 'F', '8', '9', 'a', 0xFF, 0xFF, 0xFF, 0xFF,
            0x80, 0,   0,   0,   0,   0,   255,  255,  255};
  // The two variants differ in one bit of the image descriptor, 0x40, which marks the picture as
  // interlaced.
  gif.insert(gif.end(), {0x2C, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
                         static_cast<std::uint8_t>(interlaced ? 0x40 : 0x00)});
  gif.insert(gif.end(), {0x02, 0x02, 0x4C, 0x01, 0x00, 0x3B});
  return text_of(gif);
}

// A null read means that FILE refuses the image, so there is nothing for DISPLAY and HISTOGRAM to
// try.
struct OversizedFile {
  const char* name;
  std::string contents;
  const char* opened;  // FILE's message
  const char* read;    // what DISPLAY and HISTOGRAM then say
};

std::vector<OversizedFile> oversized_files() {
  // The plain GIF opens and fails at its first line, while the interlaced one, whose lines are not
  // stored from top to bottom, is refused at once for lack of memory. TALL.IMG declares 30000 *
  // 30000 = 900000000 bytes and holds 100. One line of WIDE.IMG would take 4000000000 bytes, more
  // than a signed 32-bit number can count.
  return {
      {"HUGE.GIF", oversized_gif(false), "Lines : 65535   Samples : 65535  Sample_Bits :  8",
       "Error in reading GIF line 1"},
      {"LACED.GIF", oversized_gif(true), "Not enough memory for interlaced GIF", nullptr},
      {"TALL.IMG", keyword_file(30000, 30000, 8, "UNSIGNED_INTEGER", Bytes(100, 7)),
       "Lines : 30000   Samples : 30000  Sample_Bits :  8", "Seek beyond end of file : TALL.IMG"},
      {"WIDE.IMG", keyword_file(2, 2000000000, 16, "MSB_INTEGER", Bytes(100, 7)),
       "Lines :     2   Samples : 2000000000  Sample_Bits : 16",
       "Seek beyond end of file : WIDE.IMG"},
      {"ALONE.LBL", lblsize_header_only(), kPastTheEnd, nullptr},
  };
}

TEST(ArchiveFiles, SizesTheFileCannotHoldReserveNothing) {
  for (const OversizedFile& f : oversized_files()) {
    Session s;
    s.open(f.name, f.contents);
    EXPECT_TRUE(s.host.shown(f.opened)) << f.name << s.messages();
    EXPECT_FALSE(has_memory_copy(s.program.units)) << f.name;
    EXPECT_FALSE(s.host.shown("Loading GIF into memory")) << f.name;
    if (f.read == nullptr) {
      EXPECT_FALSE(s.program.units.image_open) << f.name;
      continue;
    }
    for (const char* command : {"DISPLAY", "HISTOGRAM"}) {
      // Measured anew for each command: a failed read has to give back whatever it reserved, or
      // the second command would start with more memory held.
      std::uint64_t held = s.program.allocator.total_held();
      s.host.messages.clear();
      s.run({command});
      EXPECT_TRUE(s.host.shown(f.read)) << f.name << " " << command << s.messages();
      EXPECT_EQ(s.program.allocator.total_held(), held) << f.name << " " << command;
    }
  }
}

// The whole program, run on all of them, stays small and ends normally.
TEST(ArchiveFiles, SizesTheFileCannotHoldRunInLittleMemory) {
  ScratchWorkingDirectory directory;
  std::string input;
  for (const OversizedFile& f : oversized_files()) {
    directory.write(f.name, f.contents);
    // The three commands are sent for refused files as well, so the program also has to carry on
    // after a FILE that failed.
    input += "FILE " + std::string(f.name) + "\nDISPLAY\nHISTOGRAM\n";
  }
  // A separate process has its own peak memory, which the test program's other work cannot raise.
  testing::ChildProcess child({"--headless"});
  run_to_end(child, input + "EXIT\n");
  // The status is checked before the messages, and the error text is printed with it, so a run
  // that ended early explains itself.
  EXPECT_EQ(child.status, 0) << child.err;
  for (const OversizedFile& f : oversized_files()) {
    EXPECT_NE(child.out.find(f.opened), std::string::npos) << f.name << "\n" << child.out;
    if (f.read != nullptr) {
      EXPECT_NE(child.out.find(f.read), std::string::npos) << f.name;
    }
  }
  // The limit is 204800 KB, well below the 900000000 bytes that TALL.IMG alone declares.
  EXPECT_LT(child.max_rss_kb, 200L * 1024) << "KB at most";
}

}  // namespace
}  // namespace vx
