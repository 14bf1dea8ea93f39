// An image named on the command line is shown at once, whole, with a stretch
// that uses the screen's levels, whatever its sample size.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "command/command_loop.h"
#include "imagefile/gif_fixtures.h"
#include "imagefile/image_fixtures.h"
#include "support/scripted_host.h"

namespace vx {
namespace {

using testing::EnvironmentSetting;
using testing::ScratchDirectory;
using testing::ScriptedHost;
using Value = std::function<std::int64_t(int line, int sample)>;

// Big-endian bytes of each value, bytes wide.
std::vector<std::uint8_t> msb_values(int lines, int samples, int bytes, const Value& value) {
  // Lines and samples count from 1, as the value functions expect, and the samples of a line
  // follow each other without padding.
  std::vector<std::uint8_t> out;
  for (int line = 1; line <= lines; ++line)
    for (int sample = 1; sample <= samples; ++sample) {
      // The unsigned cast turns a negative value into its two's complement, so the shifts give the
      // right low bytes: -304 in two bytes is FE D0.
      const auto v = static_cast<std::uint64_t>(value(line, sample));
      for (int b = bytes - 1; b >= 0; --b) out.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
    }
  return out;
}

// Builds a labelled image with one record per line. The extra text goes inside the IMAGE object,
// before END_OBJECT, so scaling keywords given there belong to the image.
std::vector<std::uint8_t> keyword_image(int lines, int samples, int bits, const char* type,
                                        const Value& value, const std::string& extra = {}) {
  // The sample size must be a whole number of bytes; msb_values below gets bits / 8.
  const int record = samples * bits / 8;
  // Rounds up to whole records, since the image has to start on a record boundary. With 20 samples
  // of 16 bits a record is 40 bytes, and 539 / 40 gives 13 records, or 520 bytes. Records count
  // from 1, so the image pointer is one more than this number.
  const int label_records = (500 + record - 1) / record;  // room for the label's 500 bytes
  const std::string label =
      "RECORD_TYPE = FIXED_LENGTH\r\nRECORD_BYTES = " + std::to_string(record) +
      "\r\nLABEL_RECORDS = " + std::to_string(label_records) +
      "\r\n^IMAGE = " + std::to_string(label_records + 1) +
      "\r\nOBJECT = IMAGE\r\n  LINES = " + std::to_string(lines) +
      "\r\n  LINE_SAMPLES = " + std::to_string(samples) +
      "\r\n  SAMPLE_BITS = " + std::to_string(bits) + "\r\n  SAMPLE_TYPE = " + type + "\r\n" +
      extra + "END_OBJECT\r\nEND\r\n";
  return testing::labelled_file(label, static_cast<std::size_t>(record * label_records),
                                msb_values(lines, samples, bits / 8, value));
}

// One 80-column header card: the keyword in columns 1 to 8, then "= ", then the value set flush
// right to column 30.
std::string fits_card(const std::string& keyword, const std::string& value) {
  std::string text = keyword;
  text.resize(8, ' ');
  // The min keeps the unsigned subtraction from wrapping when a value is longer than 20
  // characters.
  text += "= " + std::string(20 - std::min<std::size_t>(value.size(), 20), ' ') + value;
  text.resize(80, ' ');
  return text;
}

// Writes a 16-bit FITS image. The function gives the stored numbers; a reader gets the physical
// value as BZERO + BSCALE x stored. Extra cards go in before END, which closes the header.
std::vector<std::uint8_t> fits_image(int lines, int samples, const std::string& bzero,
                                     const std::string& bscale, const Value& stored,
                                     const std::string& cards = {}) {
  std::string header = fits_card("SIMPLE", "T") + fits_card("BITPIX", "16") +
                       fits_card("NAXIS", "2") + fits_card("NAXIS1", std::to_string(samples)) +
                       fits_card("NAXIS2", std::to_string(lines)) + fits_card("BZERO", bzero) +
                       fits_card("BSCALE", bscale) + cards + std::string("END").append(77, ' ');
  // FITS headers and data come in blocks of 2880 bytes. One block holds 36 cards, and a longer
  // header would be cut here.
  header.resize(2880, ' ');
  std::vector<std::uint8_t> file(header.begin(), header.end());
  const std::vector<std::uint8_t> data = msb_values(lines, samples, 2, stored);
  file.insert(file.end(), data.begin(), data.end());
  // Fills the last data block with zeros: 10 x 20 samples of two bytes after the header make 3280
  // bytes, which grow to 5760.
  file.resize((file.size() + 2879) / 2880 * 2880, 0);
  return file;
}

using FileWriter = std::function<void(const ScratchDirectory&, const std::string&)>;

// A run started with the file the writer makes under that name, ended at once.
struct StartUpRun {
  // The order of these members matters: the program is built on the host, so the host must come
  // first, and on destruction the program goes before the host and the directory.
  ScratchDirectory dir;
  ScriptedHost host;
  Program p{host};

  StartUpRun(const char* name, const FileWriter& write) {
    write(dir, name);
    // Typed ahead, so it is waiting when the program first asks for a line, after the image has
    // been shown. Without it the run would have no command to end on.
    host.type_line("EXIT NOC");
    (void)run_program(p, {dir.file(name)});
  }
};

// A file to start with and the window expected for it: the full image size, and the factor that
// makes it fit the screen.
struct StartCase {
  const char* name;
  FileWriter write;
  int lines, samples;
  int subsample, zoom;
};

// Drops the path that write returns, which the file writers have no use for.
void write_bytes(const ScratchDirectory& dir, const std::string& name,
                 const std::vector<std::uint8_t>& bytes) {
  dir.write(name, bytes);
}

TEST(FirstSight, ImageOnTheCommandLineIsShownWholeWithAUsableStretch) {
  // With no value set the program picks its own screen type; the sums below count on 1024 x 768.
  EnvironmentSetting type{"VANTIX", std::nullopt};
  // The factors follow from the size: 1500 samples need SUB 2 to fit 1024, while 200 x 300 fits
  // three times. The values aim at sign and range: SIGNED.IMG stays negative, WORD.IMG runs from
  // 40025 to 57500 and so beyond signed 16 bits, and ZERO.FIT passes 32767 only after BZERO is
  // added.
  const StartCase cases[] = {
      {"BYTE.IMG",
       [](auto& d, auto& n) {
         write_bytes(d, n, keyword_image(300, 400, 8, "UNSIGNED_INTEGER", [](int l, int s) {
                       return (l + s) % 256;
                     }));
       },
       300, 400, 1, 2},
      {"SIGNED.IMG",
       [](auto& d, auto& n) {
         write_bytes(d, n, keyword_image(200, 300, 16, "MSB_INTEGER", [](int l, int s) {
                       return -20000 + l * 90 + s * 3;
                     }));
       },
       200, 300, 1, 3},
      {"WORD.IMG",
       [](auto& d, auto& n) {
         write_bytes(d, n, keyword_image(500, 1500, 16, "MSB_UNSIGNED_INTEGER", [](int l, int s) {
                       return 40000 + l * 20 + s * 5;
                     }));
       },
       500, 1500, 2, 1},
      {"LONG.IMG",
       [](auto& d, auto& n) {
         write_bytes(d, n, keyword_image(300, 300, 32, "MSB_INTEGER", [](int l, int s) {
                       return 1000000 + l * 1000 + s * 10;
                     }));
       },
       300, 300, 1, 2},
      {"ZERO.FIT",
       [](auto& d, auto& n) {
         write_bytes(d, n, fits_image(400, 400, "32768", "1", [](int l, int s) {
                       return 20000 + l * 20 + s;  // stored signed: physical 52768 and up
                     }));
       },
       400, 400, 1, 1},
      {"WIDE.GIF", [](auto& d, auto& n) { testing::write_gif(d.file(n), 2000, 1000, false); }, 1000,
       2000, 2, 1},
      {"SMALL.IMG",
       [](auto& d, auto& n) {
         write_bytes(d, n, keyword_image(100, 100, 8, "UNSIGNED_INTEGER", [](int l, int s) {
                       return l + s;
                     }));
       },
       100, 100, 1, 6},  // zoom 7 would reach the message lines
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartUpRun run(c.name, c.write);
    const Program& p = run.p;
    // Stops the test here if the screen is not the expected one, as the margins below would mean
    // nothing.
    ASSERT_EQ(p.device.samples(), 1024);
    const ImageWindow& shown = p.view.shown;
    const ImageWindow& screen = p.view.screen;
    EXPECT_EQ(shown.first_line, 1);
    EXPECT_EQ(shown.first_sample, 1);
    EXPECT_EQ(shown.lines, c.lines);
    EXPECT_EQ(shown.samples, c.samples);
    EXPECT_EQ(shown.subsample, c.subsample);
    EXPECT_EQ(shown.zoom, c.zoom);
    // Centred: the margins on either side differ by at most one.
    const int below = 768 - (screen.first_line - 1 + screen.lines);
    const int right = 1024 - (screen.first_sample - 1 + screen.samples);
    EXPECT_NEAR(screen.first_line - 1, below, 1);
    EXPECT_NEAR(screen.first_sample - 1, right, 1);
    // Collects the distinct levels inside the picture. A stretch with unsuitable limits would
    // press the samples into a few levels or clip them to one end.
    std::set<int> levels;
    for (int line = screen.first_line; line < screen.first_line + screen.lines; ++line)
      for (int sample = screen.first_sample; sample < screen.first_sample + screen.samples;
           ++sample)
        levels.insert(p.device.read_pixel(line, sample));
    EXPECT_GE(levels.size(), 64u);
  }
}

TEST(FirstSight, TextOverAndUnderASmallPictureStaysReadable) {
  EnvironmentSetting type{"VANTIX", std::nullopt};
  struct Case {
    const char* name;
    FileWriter write;
    const char* geometry;
    int zoom, first_line;
  } cases[] = {
      {"SMALL.GIF", [](auto& d, auto& n) { testing::write_gif(d.file(n), 320, 240, false); },
       "Lines :   240   Samples :   320  Sample_Bits :  8", 2, 145},
      // Centred it would end on line 729: it is moved up off the text.
      {"TALL.GIF", [](auto& d, auto& n) { testing::write_gif(d.file(n), 300, 345, false); },
       "Lines :   345   Samples :   300  Sample_Bits :  8", 2, 35},
      {"WORD.IMG",
       [](auto& d, auto& n) {
         write_bytes(d, n, keyword_image(120, 160, 16, "MSB_INTEGER", [](int l, int s) {
                       return l * 160 + s;
                     }));
       },
       "Lines :   120   Samples :   160  Sample_Bits : 16", 5, 85},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartUpRun run(c.name, c.write);
    const Program& p = run.p;
    EXPECT_TRUE(run.host.shown(c.geometry));
    EXPECT_EQ(p.view.screen.zoom, c.zoom);
    EXPECT_EQ(p.view.screen.first_line, c.first_line);
    // On the 768-line screen the top message line takes lines 1 to 25, the
    // lower two lines 725 to 768: only text and its black ground there.
    auto levels_on = [&](int first, int last) {
      // Reads whole screen lines, so a stray picture pixel at any sample adds its level to the
      // set.
      std::set<int> levels;
      for (int line = first; line <= last; ++line)
        for (int sample = 1; sample <= 1024; ++sample)
          levels.insert(p.device.read_pixel(line, sample));
      return levels;
    };
    // Exactly black and the text level: a third level would be picture under the text, and a
    // missing 255 would mean that the text was not drawn.
    EXPECT_EQ(levels_on(1, 25), (std::set<int>{0, 255}));
    EXPECT_EQ(levels_on(725, 746), (std::set<int>{0, 255}));
    // The last line may be blank, so one level is enough here, but it must be black.
    EXPECT_EQ(levels_on(747, 768).count(0), 1u);
    EXPECT_LE(levels_on(747, 768).size(), 2u);
  }
}

TEST(FirstSight, AutoOfWideIntegersClipsTheSamePartAtEachEnd) {
  EnvironmentSetting type{"VANTIX", "vga"};
  ScratchDirectory dir;
  // The k-th sampled pixel (every tenth sample from 2 of every tenth line
  // from 1) holds k, and its neighbours the same.
  auto rank = [](int per_line) {
    // The division gives the ten samples from 2 to 11 the same number, and sample 1 also gets 0,
    // since -1 / 10 is 0. The argument is the number of sampled pixels in a line: 100 for 1000
    // samples, 10 for 100.
    return
        [per_line](int l, int s) { return std::int64_t{(l - 1) / 10 * per_line + (s - 2) / 10}; };
  };
  // Ten sampled lines of 100 pixels hold -30000 to -29001, each once. Clipping 50 at each end
  // gives -29950 and -29051, and 10 % gives -29900 and -29101.
  dir.write("S.IMG", keyword_image(100, 1000, 16, "MSB_INTEGER",
                                   [&](int l, int s) { return -30000 + rank(100)(l, s); }));
  // Here the values fall as the position rises, so the limits cannot come from the order in which
  // samples are read. The lowest is 2000000000 - 99000; five steps of 1000 above it is 1999906000.
  dir.write("L.IMG", keyword_image(100, 100, 32, "MSB_INTEGER", [&](int l, int s) {
              return 2000000000 - 1000 * rank(10)(l, s);
            }));
  struct Case {
    const char* file;
    const char* line;
    const char* limits;
  } cases[] = {
      // 1000 values: 5 % of them is 50 at each end.
      {"S.IMG", "DISPLAY AUTO", "DN low : -29950   DN high : -29051     "},
      {"S.IMG", "DISPLAY AUTO 0", "DN low : -30000   DN high : -29001     "},
      {"S.IMG", "DISPLAY FIT AUTO 10", "DN low : -29900   DN high : -29101     "},
      // 100 values, falling: 5 at each end.
      {"L.IMG", "DISPLAY AUTO", "DN low : 1999906000   DN high : 1999995000     "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ScriptedHost host;
    Program p{host};
    // The three lines are queued before the run and read in order, so the image is open when
    // DISPLAY starts.
    host.type_line(std::string("FILE ") + dir.file(c.file));
    host.type_line(c.line);
    host.type_line("EXIT NOC");
    (void)run_program(p, {});
    EXPECT_TRUE(host.shown(c.limits));
  }
}

TEST(FirstSight, FileOfAWideImageTellsTheLimitsItUses) {
  EnvironmentSetting type{"VANTIX", "vga"};
  ScratchDirectory dir;
  dir.write("W.IMG", keyword_image(10, 10, 16, "MSB_UNSIGNED_INTEGER", [](int, int) { return 7; }));
  ScriptedHost host;
  Program p{host};
  host.type_line("FILE " + dir.file("W.IMG"));
  host.type_line("EXIT NOC");
  (void)run_program(p, {});
  // Every sample holds 7, so the upper limit of 16383 is not taken from the data: FILE alone
  // reports limits without a DISPLAY.
  EXPECT_TRUE(host.shown("DN low :     0   DN high : 16383     "));
}

TEST(FirstSight, CursorReadsOutTheStoredAndThePhysicalValue) {
  EnvironmentSetting type{"VANTIX", "vga"};
  ScratchDirectory dir;
  const Value stored = [](int l, int s) { return -100 * l - s; };
  dir.write("SCALED.FIT", fits_image(10, 20, "100", "0.5", stored));
  // Every sample equals the BLANK value, which stands for no data, so the readout is NaN although
  // the scale is given.
  dir.write("BLANK.FIT",
            fits_image(
                10, 20, "100", "0.5", [](int, int) { return -304; }, fits_card("BLANK", "-304")));
  dir.write("SCALED.IMG", keyword_image(10, 20, 16, "MSB_INTEGER", stored,
                                        "  SCALING_FACTOR = 0.25\r\n  OFFSET = -2\r\n"));
  dir.write("PLAIN.IMG", keyword_image(10, 20, 16, "MSB_INTEGER", stored));
  // The values lie above 2^31 and would read as negative if taken for signed.
  dir.write("HIGH.IMG", keyword_image(10, 20, 32, "MSB_UNSIGNED_INTEGER",
                                      [](int l, int s) { return 3000000000 + 100 * l + s; }));
  // The physical value is offset + factor x stored: 100 + 0.5 x -304 = -52 for the FITS file and
  // 0.25 x -304 - 2 = -78 for the labelled one.
  struct Case {
    const char* file;
    const char* readout;
  } cases[] = {
      {"SCALED.FIT", "Line :     3   Sample :     4   Value : -304   Physical : -52"},
      {"SCALED.IMG", "Line :     3   Sample :     4   Value : -304   Physical : -78"},
      {"PLAIN.IMG", "Line :     3   Sample :     4   Value : -304"},
      {"BLANK.FIT", "Line :     3   Sample :     4   Value : NaN"},
      {"HIGH.IMG", "Line :     3   Sample :     4   Value : 3000000304"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ScriptedHost host;
    Program p{host};
    host.type_line(std::string("FILE ") + dir.file(c.file));
    host.type_line("DISPLAY");
    host.type_line("CURSOR DSL 3 DSS 4");
    host.type_line("CURSOR DSL 300 DSS 400");  // off the image: no value
    host.type_line("EXIT NOC");
    (void)run_program(p, {});
    // The whole line: no physical value where the label gives none.
    EXPECT_NE(std::find(host.messages.begin(), host.messages.end(), c.readout),
              host.messages.end());
    EXPECT_TRUE(host.shown("Line :   300   Sample :   400"));
  }
}

}  // namespace
}  // namespace vx
