/*
 * Runs the HISTOGRAM command on small image files built in memory and reads the answer back from
 * the screen. A test builds a labelled or FITS file, opens it through the FILE command in a
 * scratch directory, runs one command line and compares the set of bins whose bars are lit. The
 * sample values are chosen so that this set tells which part of the image was counted, or whether
 * counts stored in the file were used instead. The image must be open before a histogram line is
 * run, since the check on working storage compares with what was held just after opening.
 */
#include "analysis/histogram_command.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "display/device.h"
#include "display/text_drawing.h"
#include "imagefile/image_units.h"
#include "support/command_session.h"

namespace vx {
namespace {

using testing::CommandSession;
using testing::ScratchWorkingDirectory;

// The chart on the 640 x 480 screen: axis line B, left edge X0, 16 levels.
constexpr int kBottom = 432;
constexpr int kLeft = 64;
constexpr std::uint8_t kBrightest = 15;

struct TestImage {
  int lines = 0;
  int samples = 0;
  int bits = 8;
  std::string sample_type;            // SAMPLE_TYPE, empty for none
  std::int64_t histogram_record = 0;  // ^IMAGE_HISTOGRAM, 0 for none
  std::vector<std::uint8_t> data;
  // Puts 2048 bytes in front of the label, which moves the label, the image and stored counts
  // alike.
  bool attribute_block = false;
};

TestImage test_image(int lines, int samples, int bits = 8, std::string sample_type = "",
                     std::vector<std::uint8_t> data = {}) {
  TestImage picture;
  picture.lines = lines;
  picture.samples = samples;
  picture.bits = bits;
  picture.sample_type = std::move(sample_type);
  picture.data = std::move(data);
  return picture;
}

// A keyword-labelled image: label records of one image line each, then the lines.
std::vector<std::uint8_t> labelled_image(const TestImage& picture) {
  // One image line fills one record; four samples of 4 bits make a record of 2 bytes. The lower
  // bound keeps the search for the label size from dividing the file into empty records.
  const int record = std::max(1, picture.samples * picture.bits / 8);
  std::string object = "  LINES = " + std::to_string(picture.lines) +
                       "\r\n  LINE_SAMPLES = " + std::to_string(picture.samples) +
                       "\r\n  SAMPLE_BITS = " + std::to_string(picture.bits) + "\r\n";
  if (!picture.sample_type.empty()) object += "  SAMPLE_TYPE = " + picture.sample_type + "\r\n";
  std::string histogram;
  if (picture.histogram_record != 0) {
    char text[48];  // fixed width: the label's size does not depend on the pointer
    std::snprintf(text, sizeof text, "^IMAGE_HISTOGRAM = %012lld\r\n",
                  static_cast<long long>(picture.histogram_record));
    histogram = text;
  }
  // The label states its own length in records, so its text depends on the number being sought.
  // The function builds it for a guessed number, and the image starts in the record after the
  // label.
  auto label_for = [&](int records) {
    return "RECORD_TYPE = FIXED_LENGTH\r\nRECORD_BYTES = " + std::to_string(record) +
           "\r\nLABEL_RECORDS = " + std::to_string(records) +
           "\r\n^IMAGE = " + std::to_string(records + 1) + "\r\n" + histogram +
           "OBJECT = IMAGE\r\n" + object + "END_OBJECT\r\nEND\r\n";
  };
  // Tries ever more records until the text fits. This ends because each try adds a whole record of
  // room, while the text grows only when a number gains a digit.
  int records = 1;
  while (label_for(records).size() > static_cast<std::size_t>(records * record)) ++records;
  std::vector<std::uint8_t> file;
  // Record numbers in the label count from the label's own start and not from the start of the
  // file, so they stay the same with this block in front.
  if (picture.attribute_block) {
    file.assign(2048, ' ');
    file[10] = file[26] = '1';
    file[11] = file[27] = '9';
  }
  std::string label = label_for(records);
  std::size_t label_start = file.size();
  file.insert(file.end(), label.begin(), label.end());
  // Padding to whole records puts the first image byte exactly where the ^IMAGE pointer says.
  file.resize(label_start + static_cast<std::size_t>(records * record), ' ');
  file.insert(file.end(), picture.data.begin(), picture.data.end());
  return file;
}

// A session with one image file in its own directory. The destructor closes the image first, while
// the directory and the program it belongs to still exist, as members and base are destroyed only
// after its body.
struct HistogramRun : CommandSession {
  ~HistogramRun() { static_cast<void>(close_image(program.units, 0)); }
  void open(const TestImage& picture) { open_file(labelled_image(picture)); }
  void open_file(const std::vector<std::uint8_t>& file) {
    directory.write("image.img", std::string(file.begin(), file.end()));
    run({"FILE image.img"});
    ASSERT_TRUE(program.units.image_open) << ::testing::PrintToString(host.messages);
    // Measured once the image is open, so it includes what the image itself holds; histogram()
    // requires the total to return to this figure after each command.
    held_with_image = program.allocator.total_held();
  }
  // Runs the line as typed at the prompt; the working storage is given back.
  void histogram(const std::string& line) {
    run({line});
    EXPECT_EQ(program.allocator.total_held(), held_with_image) << line;
  }
  [[nodiscard]] bool chart_drawn() const {
    // This is the left end of the axis, which is lit even when all bins are empty. Thus an empty
    // chart can be told from no chart.
    return program.device.read_pixel(kBottom, kLeft) == kBrightest;
  }
  // Bins whose bar rises above the axis.
  [[nodiscard]] std::set<int> lit_bins(int bins = 256) const {
    // The pitch is 2 for 256 bins and 35 for 16, as in the chart itself. Looking one line above
    // the axis finds a bar of any height, so the set shows which bins hold something but not how
    // much.
    const int pitch = (640 - 6 - 64) / bins;
    std::set<int> lit;
    for (int bin = 0; bin < bins; ++bin)
      if (program.device.read_pixel(kBottom - 1, kLeft + (bin + 1) * pitch) != 0) lit.insert(bin);
    return lit;
  }
  ScratchWorkingDirectory directory;
  std::uint64_t held_with_image = 0;
};

// An 8-bit image of 4 x 4 whose sample at (line, sample) is 10 * line + sample - 1.
TestImage tens_image() {
  TestImage picture = test_image(4, 4);
  for (int line = 1; line <= 4; ++line)
    for (int sample = 1; sample <= 4; ++sample)
      picture.data.push_back(static_cast<std::uint8_t>(10 * line + sample - 1));
  return picture;
}

TEST(HistogramCommand, RefusalsComeWithTheirMessages) {
  struct Case {
    const char* what;
    bool open;
    int bits;
    const char* line;
    const char* message;
    bool cleared;  // the text area under the chart
  } cases[] = {
      {"no image", false, 8, "HISTOGRAM", "Use the 'FILE fname' command to select image first",
       false},
      {"32-bit samples", true, 32, "HISTOGRAM", "No histogram for 32 bits per pixel", false},
      {"a buffer letter", true, 8, "HISTOGRAM B", "Buffer B is empty", true},
      {"a buffer letter with keywords", true, 8, "his z sub 2", "Buffer Z is empty", true},
  };
  for (const auto& c : cases) {
    HistogramRun run;
    if (c.open) {
      TestImage picture = test_image(2, 2, c.bits);
      picture.data.assign(static_cast<std::size_t>(2 * 2 * c.bits / 8), 7);
      run.open(picture);
    }
    run.program.device.erase(3);
    run.histogram(c.line);
    EXPECT_TRUE(run.host.shown(c.message)) << c.what;
    EXPECT_FALSE(run.chart_drawn()) << c.what;
    EXPECT_EQ(run.program.device.read_pixel(480 - 45, 300) == 0, c.cleared) << c.what;
    EXPECT_EQ(run.program.device.read_pixel(480 - 46, 300), 3) << c.what;
  }
}

TEST(HistogramCommand, EightBitWindowsCountWhatLiesInsideTheImage) {
  struct Case {
    const char* line;
    std::set<int> bins;
  } cases[] = {
      {"HISTOGRAM", {10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33, 40, 41, 42, 43}},
      {"HISTOGRAM SUB 2", {10, 12, 30, 32}},
      {"HISTOGRAM SL 2 SS 3", {22, 23, 32, 33, 42, 43}},
      {"HISTOGRAM SL 4 NL 99999 NS 1", {40}},
      {"HISTOGRAM SS 3 NS 1000000 NL 1", {12, 13}},
      {"HISTOGRAM SUB 0 NL 1", {10, 11, 12, 13}},
      {"HISTOGRAM SL -3 SS 0 NL 1 NS 2", {10, 11}},
      {"HISTOGRAM SL 9", {}},
      {"HISTOGRAM SS 5", {}},
      {"HISTOGRAM NL 1 SUB 2", {}},
      {"HISTOGRAM BB NL 1", {10, 11, 12, 13}},  // two letters name no buffer
  };
  // A start below 1 is taken as 1 and a step of 0 as 1, while lengths past the edge are cut to the
  // image. A window that starts outside, or is shorter than one step as with NL 1 SUB 2, counts
  // nothing but still gets its axes.
  for (const auto& c : cases) {
    HistogramRun run;
    run.open(tens_image());
    run.histogram(c.line);
    EXPECT_TRUE(run.chart_drawn()) << c.line;
    EXPECT_EQ(run.lit_bins(), c.bins) << c.line;
    EXPECT_TRUE(run.host.messages.empty() || !run.host.shown("off image")) << c.line;
  }
}

// Lines wider than a piece of reading: every part of the window is counted once.
TEST(HistogramCommand, WideLinesCountAcrossTheirPieces) {
  constexpr int kLines = 7;
  constexpr int kSamples = 70000;
  std::vector<std::uint8_t> data;
  // Samples 1 to 65536 hold 100 to 106, a new value every 10000, and those after them hold 200.
  // Starting at 65530 must therefore light 106 and 200, one from each side of the boundary.
  for (int line = 1; line <= kLines; ++line)
    for (int sample = 1; sample <= kSamples; ++sample)
      data.push_back(static_cast<std::uint8_t>(sample > 65536 ? 200 : 100 + (sample - 1) / 10000));
  const std::set<int> left = {100, 101, 102, 103, 104, 105, 106};
  std::set<int> all = left;
  all.insert(200);
  struct Case {
    const char* line;
    std::set<int> bins;
  } cases[] = {
      {"HISTOGRAM", all},
      {"HISTOGRAM SUB 7", all},
      {"HISTOGRAM NS 65536", left},
      {"HISTOGRAM SS 65530", {106, 200}},
      {"HISTOGRAM SS 65537 SUB 3", {200}},
  };
  for (const auto& c : cases) {
    HistogramRun run;
    run.open(test_image(kLines, kSamples, 8, "", data));
    run.histogram(c.line);
    EXPECT_EQ(run.lit_bins(), c.bins) << c.line;
  }
}

TEST(HistogramCommand, CenCountsThePartTheLastDisplayShowed) {
  struct Case {
    const char* what;
    int screen_line;
    int zoom;
    std::set<int> bins;
  } cases[] = {
      {"all on the screen", 1, 1, {21, 22, 31, 32}},
      {"only its first line fits", 480, 1, {21, 22}},
      {"zoomed, cut to a line", 479, 2, {21, 22}},
  };
  for (const auto& c : cases) {
    HistogramRun run;
    run.open(tens_image());
    DisplayState& view = run.program.view;
    view.shown = {2, 2, 2, 2, 1, c.zoom};
    view.screen = {c.screen_line, 1, 0, 0, 1, c.zoom};
    run.histogram("HISTOGRAM CEN SL 4 SS 4 SUB 3");  // the window keywords are not read
    EXPECT_EQ(run.lit_bins(), c.bins) << c.what;
  }
}

TEST(HistogramCommand, CenAfterDisplayCountsWhatDisplayShowed) {
  struct Case {
    const char* display;
    std::set<int> bins;
  } cases[] = {
      {"DISPLAY SL 2 SS 2 NL 2 NS 2", {21, 22, 31, 32}},
      {"DISPLAY SL 3 SUB 2", {30, 32}},
      {"DISPLAY NL 2 NS 1 ZOOM 2 DSL 479", {10}},  // cut at the foot of the screen
  };
  for (const auto& c : cases) {
    HistogramRun run;
    run.open(tens_image());
    run.run({c.display});
    run.histogram("HISTOGRAM CEN");
    EXPECT_EQ(run.lit_bins(), c.bins) << c.display;
  }
}

// Two-byte samples, most significant byte first.
std::vector<std::uint8_t> big_endian_words(const std::vector<int>& words) {
  std::vector<std::uint8_t> bytes;
  // 40000 is 0x9c40 and goes in as 0x9c, 0x40.
  for (int w : words) {
    bytes.push_back(static_cast<std::uint8_t>(w >> 8));
    bytes.push_back(static_cast<std::uint8_t>(w & 0xff));
  }
  return bytes;
}

TEST(HistogramCommand, SixteenBitSamplesCountTheValuesTheFileHolds) {
  struct Case {
    const char* sample_type;
    std::vector<int> words;
    std::int32_t dn_low, dn_high;
    std::set<int> bins;
  } cases[] = {
      {"MSB_UNSIGNED_INTEGER", {40000, 1000, 65535, 32768}, 0, 65535, {155, 3, 255, 127}},
      {"MSB_INTEGER",
       {40000, 1000, 65535, 32768},
       0,
       65535,
       {0, 3}},  // the top half reads negative
      {"MSB_INTEGER", {0xffff, 0x8000, 0x7fff, 0}, -32768, 32767, {127, 0, 255}},
      {"MSB_UNSIGNED_INTEGER", {764, 765, 5000, 0}, 0, 1000, {254, 255, 0}},
      {"MSB_UNSIGNED_INTEGER", {100, 150, 200, 300}, 100, 200, {0, 50, 100}},  // one value a bin
  };
  // A bin is (high - low) / 255 values wide, cut to a whole number but at least 1. For 0 to 65535
  // that is 257, so 40000 falls in bin 155; for 0 to 1000 it is 3, so 764 falls in 254 and 765 in
  // 255. Values outside the range count at its ends: 300 joins 200 in bin 100, and 40000 read as a
  // signed word is negative and goes to bin 0.
  for (const auto& c : cases) {
    HistogramRun run;
    run.open(test_image(1, 4, 16, c.sample_type, big_endian_words(c.words)));
    run.program.view.dn_low = c.dn_low;
    run.program.view.dn_high = c.dn_high;
    run.histogram("HISTOGRAM");
    EXPECT_EQ(run.lit_bins(), c.bins) << c.sample_type << " " << c.dn_low << ".." << c.dn_high;
  }
}

// The header block of a FITS file of one line of samples.
std::vector<std::uint8_t> fits_header(int bitpix, std::size_t samples, bool zero_offset) {
  std::string header;
  // FITS header cards are 80 characters each without line ends. The text must not be longer than
  // that, or the unsigned subtraction would wrap.
  auto card = [&](const std::string& text) { header += text + std::string(80 - text.size(), ' '); };
  card("SIMPLE  =                    T");
  auto number = [&](const char* keyword, long long value) {
    char text[81];
    std::snprintf(text, sizeof text, "%-8s= %20lld", keyword, value);
    card(text);
  };
  number("BITPIX", bitpix);
  card("NAXIS   =                    2");
  number("NAXIS1", static_cast<long long>(samples));
  card("NAXIS2  =                    1");
  if (zero_offset) card("BZERO   =              32768.0");
  card("END");
  // Headers fill blocks of 2880 bytes padded with spaces, and the data begins at the next block.
  header.resize(2880, ' ');
  return {header.begin(), header.end()};
}

// A FITS file of one line of 16-bit samples, stored as the header says.
std::vector<std::uint8_t> fits_image(const std::vector<int>& stored_words, bool zero_offset) {
  std::vector<std::uint8_t> file = fits_header(16, stored_words.size(), zero_offset);
  std::vector<std::uint8_t> data = big_endian_words(stored_words);
  file.insert(file.end(), data.begin(), data.end());
  // The data is padded with zeros to one full block, so the samples must fit in 2880 bytes.
  file.resize(2 * 2880, 0);
  return file;
}

TEST(HistogramCommand, FitsZeroOffsetWordsCountAsUnsignedValues) {
  // 40000, 0 and 65535 as stored with an offset of 32768.
  const std::vector<int> words{40000 - 32768, 0x8000, 0x7fff};
  struct Case {
    bool zero_offset;
    std::set<int> bins;
  } cases[] = {{true, {155, 0, 255}}, {false, {28, 0, 127}}};
  // With the offset, 32768 is added to each stored word and the three values fill the bins as
  // unsigned ones would. Without it the first is 7232, which is bin 28 at 257 values a bin, 0x8000
  // is negative and goes to bin 0, and 0x7fff falls in 127.
  for (const auto& c : cases) {
    HistogramRun run;
    run.open_file(fits_image(words, c.zero_offset));
    run.program.view.dn_low = 0;
    run.program.view.dn_high = 65535;
    run.histogram("HISTOGRAM");
    EXPECT_EQ(run.lit_bins(), c.bins) << c.zero_offset;
  }
}

// A FITS file of one line of reals (BITPIX -32 or -64) running evenly from low to high.
std::vector<std::uint8_t> real_fits_image(int bitpix, double low, double high) {
  std::vector<std::uint8_t> file = fits_header(bitpix, 64, false);
  for (int i = 0; i < 64; ++i) {
    // 64 samples make 63 steps, so the first lies at low and the last at high, and the range found
    // in the image is the one asked for.
    double value = low + (high - low) * i / 63;
    std::uint64_t bits = 0;
    if (bitpix == -32) {
      bits = std::bit_cast<std::uint32_t>(static_cast<float>(value));
    } else {
      bits = std::bit_cast<std::uint64_t>(value);
    }
    // FITS stores the most significant byte first: from byte 3 down for -32 and from byte 7 down
    // for -64.
    for (int byte = -bitpix / 8 - 1; byte >= 0; --byte)
      file.push_back(static_cast<std::uint8_t>(bits >> (8 * byte)));
  }
  file.resize(2 * 2880, 0);
  return file;
}

TEST(HistogramCommand, RealImagesLabelTheAxisWithTheValuesAtTheTicks) {
  struct Case {
    int bitpix;
    double low, high;
    const char* label;  // under the second tick label
  } cases[] = {{-32, -1.0, 1.0, "-0.75"}, {-64, 0.0, 1000.5, "125.1"}};
  for (const auto& c : cases) {
    HistogramRun run;
    run.open_file(real_fits_image(c.bitpix, c.low, c.high));
    run.histogram("HISTOGRAM");
    // The label is drawn alone on a second device of the same type, and its area is compared with
    // the chart for lit against dark. This checks text and place together without spelling out the
    // character shapes.
    Device expected;
    expected.set_type(3);
    expected.set_graphics_mode();
    const int sample = kLeft + (32 + 1) * 2 - 15;
    draw_string(expected, c.label, kBottom + 20, sample, expected.text_sizes().small, 0,
                kBrightest);
    // The area begins below the ticks and is 60 samples wide. Labels are 32 bars of 2 samples
    // apart, so the next one, 64 samples on, stays outside.
    for (int line = kBottom + 6; line <= kBottom + 30; ++line)
      for (int x = sample; x < sample + 60; ++x)
        ASSERT_EQ(run.program.device.read_pixel(line, x) != 0, expected.read_pixel(line, x) != 0)
            << c.label << " at " << line << "," << x;
  }
}

TEST(HistogramCommand, SmallSamplesHaveSixteenBins) {
  struct Case {
    const char* line;
    std::set<int> bins;
  } cases[] = {
      {"HISTOGRAM", {0, 1, 2, 3, 15}},
      {"HISTOGRAM SS 2 NL 1", {2, 3, 15}},  // starting inside a byte
      {"HISTOGRAM SL 2", {0}},
  };
  // Two samples share a byte, the high half first: 0x12 0x3f is 1, 2, 3, 15. Starting at sample 2
  // means starting in the low half of the first byte, and the 1 must not be counted.
  for (const auto& c : cases) {
    HistogramRun run;
    run.open(test_image(2, 4, 4, "", {0x12, 0x3f, 0x00, 0x00}));
    run.histogram(c.line);
    EXPECT_EQ(run.lit_bins(16), c.bins) << c.line;
  }
}

TEST(HistogramCommand, AKeyStopsTheCountButCtrlQDoesNot) {
  struct Case {
    int key;
    bool drawn;
  } cases[] = {{'x', false}, {27, false}, {17, true}};
  for (const auto& c : cases) {
    HistogramRun run;
    run.open(tens_image());
    run.host.press_during_drawing(c.key);
    // histogram() also checks the storage here, so a count that was broken off must give back as
    // much as a finished one.
    run.histogram("HISTOGRAM");
    EXPECT_EQ(run.chart_drawn(), c.drawn) << c.key;
    EXPECT_FALSE(run.host.shown("INVALID!")) << c.key;  // the key went no further
  }
}

TEST(HistogramCommand, ABatchAbortRequestCountsWithoutDrawing) {
  HistogramRun run;
  run.open(tens_image());
  run.program.batch.abort_request = true;
  // The command is called directly with its line set by hand, so whatever a session does around a
  // command has no part in the result.
  run.program.command_line = "HISTOGRAM";
  std::size_t shown = run.host.messages.size();
  histogram_command(run.program);
  EXPECT_FALSE(run.chart_drawn());
  EXPECT_EQ(run.host.messages.size(), shown);
}

// Counts as a stored histogram holds them: 32 bits, least significant byte first.
void put_counts(std::vector<std::uint8_t>& file, std::size_t at,
                const std::vector<std::pair<int, std::uint32_t>>& bins) {
  // 256 counts of 4 bytes take 1024 bytes. The file is lengthened to hold them but never
  // shortened, and bins not named stay zero. The count 5000, 0x1388, goes in as 0x88, 0x13, 0, 0.
  file.resize(std::max(file.size(), at + 1024), 0);
  for (auto [bin, count] : bins)
    for (std::size_t i = 0; i < 4; ++i)
      file[at + 4 * static_cast<std::size_t>(bin) + i] =
          static_cast<std::uint8_t>(count >> (8 * i));
}

TEST(HistogramCommand, OrrReadsTheMissionHistogramInsteadOfCounting) {
  struct Case {
    const char* what;
    bool attribute_block;
    const char* line;
    std::size_t cut_after;  // bytes of the stored counts left in the file, 0 for all
    std::set<int> bins;
  } cases[] = {
      {"ORR as the last word", false, "HISTOGRAM ORR", 0, {7, 9}},
      {"after an attribute block", true, "HISTOGRAM ORR", 0, {7, 9}},
      {"ORR followed by a word counts the image", false, "HISTOGRAM ORR COL", 0, {200}},
      {"ORR on part of the image counts it", false, "HISTOGRAM SL 2 ORR", 0, {200}},
      {"a short file leaves the later bins empty", false, "HISTOGRAM ORR", 32, {7}},
  };
  for (const auto& c : cases) {
    // The whole image holds 200, so a counted histogram lights that bin alone, while the stored
    // one lights 7 and 9. The result shows at once which source was used.
    TestImage picture = test_image(800, 800, 8, "", std::vector<std::uint8_t>(800 * 800, 200));
    picture.attribute_block = c.attribute_block;
    std::vector<std::uint8_t> file = labelled_image(picture);
    // The counts lie at a fixed place beyond the image data, moved by the 2048 bytes of the block
    // when there is one; put_counts fills the gap before them with zeros.
    std::size_t at = 671496 + (c.attribute_block ? 2048 : 0);
    put_counts(file, at, {{7, 5000}, {9, 1}});
    // Keeping 32 bytes leaves bins 0 to 7. Bin 9 starts at byte 36 and is lost, so it must read as
    // empty and not spoil the rest.
    if (c.cut_after != 0) file.resize(at + c.cut_after);

    HistogramRun run;
    run.open_file(file);
    run.histogram(c.line);
    EXPECT_EQ(run.lit_bins(), c.bins) << c.what;
    bool stored = c.bins.count(200) == 0;
    // An offset is kept in the descriptor only when ORR was accepted; a line that counted the
    // image must leave none behind for later commands.
    EXPECT_EQ(run.program.units.descriptor.histogram_offset > 0, stored) << c.what;
    if (!stored) continue;
    // The offset stays: a later whole-image histogram reads the same counts.
    run.histogram("HISTOGRAM");
    EXPECT_EQ(run.lit_bins(), c.bins) << c.what;
  }
}

TEST(HistogramCommand, TheLabelsHistogramStandsForTheWholeImage) {
  struct Case {
    const char* what;
    const char* line;
    bool pointer_past_the_file;
    std::set<int> bins;
  } cases[] = {
      {"whole image", "HISTOGRAM", false, {5, 6}},
      {"part of the image is counted", "HISTOGRAM NL 1", false, {10, 11, 12, 13}},
      {"a pointer past the end of the file reads nothing", "HISTOGRAM", true, {}},
  };
  for (const auto& c : cases) {
    TestImage picture = tens_image();
    // The first build serves only to learn the file size, so any record number but 0 will do. The
    // pointer has a fixed width, so the second build with the real number is just as long.
    picture.histogram_record = 1;
    std::vector<std::uint8_t> file = labelled_image(picture);
    // The counts follow the image, on a record boundary (records of 4 bytes).
    picture.histogram_record =
        c.pointer_past_the_file ? 999'999'999'999 : static_cast<std::int64_t>(file.size() / 4 + 1);
    file = labelled_image(picture);
    put_counts(file, file.size(), {{5, 70}, {6, 3}});

    HistogramRun run;
    run.open_file(file);
    run.histogram(c.line);
    // A pointer past the end leaves all bins empty, yet the axes are drawn and no end of file
    // message appears.
    EXPECT_TRUE(run.chart_drawn()) << c.what;
    EXPECT_EQ(run.lit_bins(), c.bins) << c.what;
    EXPECT_FALSE(run.host.shown("end of file")) << c.what;
  }
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// AUTOSET takes the label's histogram when the file holds all of it, and
// samples the image otherwise.
TEST(HistogramCommand, AutosetTakesTheLabelsWholeHistogram) {
  // The cut at 500 bytes still leaves bins 5 and 6 whole, at bytes 20 to 27. The stored histogram
  // is refused because it is incomplete, not because the counts in use are missing; HISTOGRAM ORR,
  // by contrast, takes a short one as far as it goes.
  struct Case {
    const char* what;
    std::size_t cut;  // bytes of the counts kept, 0 for all
    std::int32_t low, high;
  } cases[] = {
      {"whole stored histogram", 0, 6, 7},
      {"a cut histogram is not used", 500, 0, 255},
  };
  for (const auto& c : cases) {
    TestImage picture = tens_image();
    picture.histogram_record = 1;
    std::vector<std::uint8_t> file = labelled_image(picture);
    picture.histogram_record = static_cast<std::int64_t>(file.size() / 4 + 1);
    file = labelled_image(picture);
    // The counts start right after the image, which is where the record number worked out above
    // points.
    const std::size_t at = file.size();
    put_counts(file, at, {{5, 70}, {6, 3}});
    if (c.cut != 0) file.resize(at + c.cut);

    HistogramRun run;
    run.open_file(file);
    run.run({"DISPLAY AUT=49 NOP"});
    EXPECT_EQ(run.program.view.dn_low, c.low) << c.what;
    EXPECT_EQ(run.program.view.dn_high, c.high) << c.what;
  }
}

}  // namespace
}  // namespace vx
