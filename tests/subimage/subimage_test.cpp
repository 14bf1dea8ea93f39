/*
 * Runs the built subimage program through the shell on images made here and compares what it
 * writes with a result worked out separately. Input files go into a scratch directory,
 * run_subimage feeds answers to the dialogue and run_subimage_with passes command line words, and
 * the output is read back for comparison. Samples are computed from their position (value_at) or
 * from their file offset (stored_byte), so an expected cut is calculated from coordinates without
 * reading the input again. Expected labels come from build_label.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "imagefile/gif_fixtures.h"
#include "imagefile/image_fixtures.h"
#include "imagefile/image_units.h"
#include "imagefile/label_fixtures.h"
#include "imagefile/label_writer.h"

namespace vx {
namespace {

// Samples of 8 bits or more are stored least significant byte first; smaller ones are packed with
// the first sample in the high bits of the byte. A line starts on a byte boundary.
struct Picture {
  std::int32_t lines = 0;
  std::int32_t samples = 0;
  std::int32_t bits = 8;
  std::vector<std::uint8_t> data;  // packed lines of (bits x samples - 1) / 8 + 1 bytes
  // Rounds the bits of a line up to whole bytes: 11 samples of 4 bits are 44 bits, and 43 / 8 + 1
  // gives 6. The product is taken in 64 bits so that wide lines do not overflow.
  [[nodiscard]] std::int64_t line_bytes() const {
    return (std::int64_t{bits} * samples - 1) / 8 + 1;
  }
};

// Sample value of (line, sample), counted from 1, fitted to the sample size.
std::uint32_t value_at(std::int32_t line, std::int32_t sample, std::int32_t bits) {
  std::uint32_t v =
      static_cast<std::uint32_t>(line) * 1009u + static_cast<std::uint32_t>(sample) * 31u;
  // Shifting a 32-bit one by 32 is undefined, so 32-bit samples take their own branch. Multiplying
  // by 65537 repeats the low half in the high half, 0x083F becoming 0x083F083F, so the upper bytes
  // are tested too.
  return bits == 32 ? v * 65537u : v & ((1u << bits) - 1u);
}

Picture make_picture(std::int32_t lines, std::int32_t samples, std::int32_t bits) {
  Picture p{lines, samples, bits, {}};
  // The bytes must start at zero because samples under 8 bits are merged in with an or.
  p.data.assign(static_cast<std::size_t>(p.line_bytes() * lines), 0);
  for (std::int32_t l = 1; l <= lines; ++l) {
    for (std::int32_t s = 1; s <= samples; ++s) {
      std::uint32_t v = value_at(l, s, bits);
      auto at = static_cast<std::size_t>((l - 1) * p.line_bytes());
      if (bits >= 8) {
        for (int b = 0; b < bits / 8; ++b) {
          p.data[at + static_cast<std::size_t>((s - 1) * (bits / 8) + b)] =
              static_cast<std::uint8_t>(v >> (8 * b));
        }
      } else {
        auto bit = static_cast<std::size_t>((s - 1) * bits);
        // Shifts the sample to its place counted from the high end of the byte. For 4 bits, sample
        // 1 has bit 0 and moves up by 4, and sample 2 has bit 4 and stays in the low half.
        p.data[at + bit / 8] |=
            static_cast<std::uint8_t>(v << (8 - bits - static_cast<int>(bit % 8)));
      }
    }
  }
  return p;
}

std::vector<std::uint8_t> labelled(const Picture& p) {
  // The record length is one image line, and the samples follow the label directly; image_of
  // relies on the same layout when it looks for the first image byte.
  std::vector<std::uint8_t> file = build_label(p.lines, p.samples, p.bits, p.line_bytes());
  file.insert(file.end(), p.data.begin(), p.data.end());
  return file;
}

struct ProgramRun {
  int status = -1;
  std::string transcript;
};

std::vector<std::uint8_t> read_file(const std::string& path) {
  // A missing file sets the error code and gives an empty vector instead of an exception, so a
  // comparison of two files also needs a check that one of them has content.
  std::error_code error;
  auto size = std::filesystem::file_size(path, error);
  std::vector<std::uint8_t> bytes(error ? 0 : size);
  std::ifstream(path, std::ios::binary)
      .read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

ProgramRun run_subimage(const testing::ScratchDirectory& dir, const std::string& answers) {
  std::ofstream(dir.file("answers.txt")) << answers;
  // Changing to the scratch directory lets answers and messages use bare file names. Just standard
  // output is kept, so a dialogue message has to appear there to be found in the transcript.
  std::string command =
      "cd '" + dir.path() + "' && '" VX_BINARY_DIR "/subimage' < answers.txt > transcript.txt";
  int status = std::system(command.c_str());
  std::vector<std::uint8_t> transcript = read_file(dir.file("transcript.txt"));
  return {WEXITSTATUS(status), std::string(transcript.begin(), transcript.end())};
}

// The image bytes of an output file, after its label (record padding cut off).
std::vector<std::uint8_t> image_of(const std::vector<std::uint8_t>& file, const Picture& want) {
  // The label takes a whole number of records of one line each, and the image begins at the next
  // record.
  auto label_bytes =
      static_cast<std::size_t>(label_records_for(want.line_bytes()) * want.line_bytes());
  std::vector<std::uint8_t> label =
      build_label(want.lines, want.samples, want.bits, want.line_bytes());
  EXPECT_GE(file.size(), label_bytes + want.data.size());
  // EXPECT_GE records a failure but does not stop the function, so this return keeps the iterators
  // below from running past the end of a short file.
  if (file.size() < label_bytes + want.data.size()) return {};
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin(),
                                      file.begin() + static_cast<std::ptrdiff_t>(label_bytes)),
            label);
  auto first = file.begin() + static_cast<std::ptrdiff_t>(label_bytes);
  return {first, first + static_cast<std::ptrdiff_t>(want.data.size())};
}

Picture expected_window(const Picture& in, std::int32_t sl, std::int32_t ss, std::int32_t nl,
                        std::int32_t ns, std::int32_t lf, std::int32_t sf) {
  // Leftover lines and samples that do not fill a step are dropped by the integer division: 512
  // samples at factor 3 give 170. make_picture is called here for the size of the result, not for
  // its samples.
  Picture out = make_picture(nl / lf, ns / sf, in.bits);
  // Clears the samples of the smaller picture, which would otherwise mix with the cut ones in the
  // or below.
  std::fill(out.data.begin(), out.data.end(), 0);
  for (std::int32_t l = 1; l <= out.lines; ++l) {
    for (std::int32_t s = 1; s <= out.samples; ++s) {
      std::uint32_t v = value_at(sl + (l - 1) * lf, ss + (s - 1) * sf, in.bits);
      auto at = static_cast<std::size_t>((l - 1) * out.line_bytes());
      if (in.bits >= 8) {
        for (int b = 0; b < in.bits / 8; ++b) {
          out.data[at + static_cast<std::size_t>((s - 1) * (in.bits / 8) + b)] =
              static_cast<std::uint8_t>(v >> (8 * b));
        }
      } else {
        auto bit = static_cast<std::size_t>((s - 1) * in.bits);
        out.data[at + bit / 8] |=
            static_cast<std::uint8_t>(v << (8 - in.bits - static_cast<int>(bit % 8)));
      }
    }
  }
  return out;
}

TEST(Subimage, EnterToEveryQuestionCopiesTheImage) {
  testing::ScratchDirectory dir;
  Picture in = make_picture(4, 6, 8);
  dir.write("IN.IMG", labelled(in));
  // After the two names come six empty answers, for starting line and sample, number of lines and
  // samples, and the two factors.
  ProgramRun run = run_subimage(dir, "IN.IMG\nout.img\n\n\n\n\n\n\n");
  EXPECT_EQ(run.status, 0);
  // The whole dialogue is compared, blanks included. Prompts run together on one line because
  // input from a file is not echoed and so adds no line breaks.
  EXPECT_EQ(run.transcript,
            "Input image : Lines : 4   Samples : 6   Sample_bits : 8\n"
            "Output image : Starting line (1): Starting sample (1): Number of lines (4):Number of "
            "samples (6):"
            "INPUT -> OUTPUT SL 1 SS 1 NL 4 NS 6\n"
            "Line subsampling factor (1) : Sample subsampling factor (1) : \n"
            "Line subsampling factor = 1, Sample subsampling factor = 1\n");
  EXPECT_EQ(image_of(read_file(dir.file("out.img")), in), in.data);
}

TEST(Subimage, WindowsAndSubsampling) {
  struct Case {
    std::int32_t bits, lines, samples;
    std::string answers;  // SL, SS, NL, NS, line factor, sample factor
    std::int32_t sl, ss, nl, ns, lf, sf;
  };
  const std::vector<Case> cases{
      {8, 512, 512, "101\n\n500\n\n\n\n", 101, 1, 412, 512, 1, 1},
      {8, 512, 512, "\n\n\n\n2\n3\n", 1, 1, 512, 512, 2, 3},
      {16, 40, 30, "3\n5\n10\n20\n3\n2\n", 3, 5, 10, 20, 3, 2},
      {32, 20, 25, "2\n2\n\n\n1\n4\n", 2, 2, 19, 24, 1, 4},
      {4, 9, 11, "2\n2\nx\n\n2\n3\n", 2, 2, 8, 10, 2, 3},
      {4, 5, 8, "\n2\n\n5\n\n\n", 1, 2, 5, 5, 1, 1},
      {1, 6, 21, "\n4\n\n\n\n2\n", 1, 4, 6, 18, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bits) + " bits, answers " + c.answers);
    testing::ScratchDirectory dir;
    Picture in = make_picture(c.lines, c.samples, c.bits);
    dir.write("IN.IMG", labelled(in));
    ProgramRun run = run_subimage(dir, "IN.IMG\nOUT.IMG\n" + c.answers);
    ASSERT_EQ(run.status, 0) << run.transcript;
    Picture want = expected_window(in, c.sl, c.ss, c.nl, c.ns, c.lf, c.sf);
    EXPECT_EQ(image_of(read_file(dir.file("OUT.IMG")), want), want.data);
  }
}

TEST(Subimage, RefusedAnswersAreAskedAgain) {
  testing::ScratchDirectory dir;
  dir.write("IN.IMG", labelled(make_picture(10, 10, 8)));
  // Read in order: starting line refuses 0 and 11 and takes 2; starting sample refuses -3; number
  // of lines refuses 0; number of samples refuses 0 and -1; the line factor refuses 0 and the
  // sample factor 12. Each refusal repeats the same question, and an empty answer then takes its
  // default.
  ProgramRun run = run_subimage(dir, "IN.IMG\nOUT.IMG\n0\n11\n2\n-3\n\n0\n\n0\n-1\n\n0\n\n12\n\n");
  EXPECT_EQ(run.status, 0);
  for (const char* message :
       {"Starting line must be from 1 to 10.", "Starting sample must be from 1 to 10.",
        "Number of lines must be 1 or more.", "Number of samples must be 1 or more.",
        "Line subsampling factor must be from 1 to 9.",
        "Sample subsampling factor must be from 1 to 10."}) {
    EXPECT_NE(run.transcript.find(message), std::string::npos) << message;
  }
  Picture want = expected_window(make_picture(10, 10, 8), 2, 1, 9, 10, 1, 1);
  EXPECT_EQ(image_of(read_file(dir.file("OUT.IMG")), want), want.data);
}

TEST(Subimage, MessagesEndTheProgram) {
  testing::ScratchDirectory dir;
  ProgramRun missing = run_subimage(dir, "NOSUCH.IMG\n");
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(missing.transcript.starts_with("Input image : ")) << missing.transcript;
  // The wording of the error is left open; it is enough that something follows the prompt.
  EXPECT_GT(missing.transcript.size(), std::string("Input image : ").size());

  testing::EnvironmentSetting no_drive("VXCDROM", std::nullopt);
  ProgramRun time_code = run_subimage(dir, "CD:00:02:00\n");
  EXPECT_EQ(time_code.status, 1);
  EXPECT_EQ(time_code.transcript, "Input image : MSCDEX not installed.\n");

  dir.write("IN.IMG", labelled(make_picture(4, 4, 8)));
  std::vector<std::uint8_t> earlier{'o', 'l', 'd'};
  dir.write("OUT.IMG", earlier);
  ProgramRun unwritable = run_subimage(dir, "IN.IMG\nNODIR/OUT.IMG\n\n\n\n\n\n\n");
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_TRUE(unwritable.transcript.ends_with(
      "\nError opening file : NODIR/OUT.IMG (No such file or directory)\n"))
      << unwritable.transcript;
  // The failed write to NODIR must not end up in the file of the same name in the working
  // directory.
  EXPECT_EQ(read_file(dir.file("OUT.IMG")), earlier);
}

TEST(Subimage, LabelQuestionsAndNoticesGoToTheConsole) {
  testing::ScratchDirectory dir;
  std::string compressed =
      "RECORD_TYPE = VARIABLE_LENGTH\r\nOBJECT = IMAGE\r\nEND_OBJECT\r\nEND\r\n";
  dir.write("SQUEEZED.IMG", {compressed.begin(), compressed.end()});
  ProgramRun squeezed = run_subimage(dir, "SQUEEZED.IMG\n");
  EXPECT_EQ(squeezed.status, 1);
  EXPECT_NE(squeezed.transcript.find("This is a compressed image.\n"), std::string::npos)
      << squeezed.transcript;

  // No label: the geometry is typed in, and 16 header bytes are skipped.
  Picture raw = make_picture(3, 5, 8);
  std::vector<std::uint8_t> file = raw.data;
  // The 16 bytes of 0xFF stand before the samples. If the header answer were ignored, they would
  // appear in the cut as samples.
  file.insert(file.begin(), 16, std::uint8_t{0xFF});
  dir.write("RAW.DAT", file);
  ProgramRun typed = run_subimage(dir, "RAW.DAT\n3\n5\n8\n16\nOUT.IMG\n\n\n\n\n\n\n");
  ASSERT_EQ(typed.status, 0) << typed.transcript;
  EXPECT_TRUE(
      typed.transcript.starts_with("Input image : Image file does not have a proper label.\n"
                                   "Input number of lines : Input number of samples : "
                                   "Input bits per pixel : Input number of header bytes : "
                                   "Lines : 3   Samples : 5   Sample_bits : 8\n"))
      << typed.transcript;
  EXPECT_EQ(image_of(read_file(dir.file("OUT.IMG")), raw), raw.data);
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// Unsigned words above the signed range keep their meaning in the cut image.
// A GIF, interlaced or not, a gzip-compressed image and a FITS image in an
// extension are cut as the files mean them.
TEST(Subimage, GifGzipAndFitsExtensionInputs) {
  testing::ScratchDirectory dir;
  const std::string window = "2\n3\n10\n8\n2\n1\n";  // lines 2, 4 ... 10; samples 3 to 10
  auto cut = [&](const std::string& input) {
    ProgramRun run = run_subimage(dir, input + "\nOUT.IMG\n" + window);
    EXPECT_EQ(run.status, 0) << input << run.transcript;
    return read_file(dir.file("OUT.IMG"));
  };
  testing::write_gif(dir.file("PLAIN.GIF"), 16, 19, false);
  testing::write_gif(dir.file("LACED.GIF"), 16, 19, true);
  Picture want = make_picture(5, 8, 8);
  for (std::int32_t l = 1; l <= 5; ++l)
    for (std::int32_t s = 1; s <= 8; ++s)
      want.data[static_cast<std::size_t>((l - 1) * 8 + s - 1)] = testing::pixel(2 * l - 1, s + 1);
  std::vector<std::uint8_t> plain = cut("PLAIN.GIF");
  EXPECT_EQ(image_of(plain, want), want.data);
  // An interlaced GIF stores its lines in another order, yet the whole output must equal that of
  // the plain one, label included.
  EXPECT_EQ(cut("LACED.GIF"), plain);

  Picture in = make_picture(12, 10, 16);
  dir.write("IN.IMG", labelled(in));
  dir.write("IN.IMG.GZ", testing::gzipped(labelled(in)));
  std::vector<std::uint8_t> unpacked = cut("IN.IMG");
  EXPECT_EQ(cut("IN.IMG.GZ"), unpacked);
  Picture window_of_in = expected_window(in, 2, 3, 10, 8, 2, 1);
  EXPECT_EQ(image_of(unpacked, window_of_in), window_of_in.data);

  // The same words as unsigned FITS data in an IMAGE extension: stored
  // most significant byte first, offset by BZERO 32768.
  auto cards = [](std::initializer_list<std::string> list) {
    std::string text;
    // Header cards are 80 characters long, and a header is filled with blanks to a multiple of
    // 2880 bytes. Five cards with END make 400 characters and are padded to 2880.
    for (std::string c : list) text += c.append(80 - c.size(), ' ');
    text += std::string("END").append(77, ' ');
    text.resize((text.size() + 2879) / 2880 * 2880, ' ');
    return text;
  };
  // The first header announces no axes and therefore no data, so the extension header follows it
  // at once.
  std::string fits = cards({"SIMPLE  = T", "BITPIX  = 8", "NAXIS   = 0", "EXTEND  = T"}) +
                     cards({"XTENSION= 'IMAGE   '", "BITPIX  = 16", "NAXIS   = 2", "NAXIS1  = 10",
                            "NAXIS2  = 12", "BZERO   = 32768", "PCOUNT  = 0", "GCOUNT  = 1"});
  for (std::int32_t l = 1; l <= 12; ++l)
    for (std::int32_t s = 1; s <= 10; ++s) {
      // Flipping the top bit of a 16-bit word equals subtracting 32768, which BZERO adds back on
      // reading: the value 0 is stored as 0x8000, that is -32768.
      std::uint32_t stored = value_at(l, s, 16) ^ 0x8000u;
      fits += static_cast<char>(stored >> 8);
      fits += static_cast<char>(stored & 0xFF);
    }
  dir.write("IN.FITS", std::vector<std::uint8_t>(fits.begin(), fits.end()));
  std::vector<std::uint8_t> from_fits = cut("IN.FITS");
  // Used for its length alone. The image bytes must match the cut of the ordinary input, although
  // the source had its bytes in the opposite order.
  std::vector<std::uint8_t> label = build_label(5, 8, 16, 16, true);
  ASSERT_GE(from_fits.size(), label.size() + window_of_in.data.size());
  EXPECT_EQ(
      std::vector<std::uint8_t>(
          from_fits.begin() + static_cast<std::ptrdiff_t>(label.size()),
          from_fits.begin() + static_cast<std::ptrdiff_t>(label.size() + window_of_in.data.size())),
      window_of_in.data);
}

// Reals are copied as they are, whatever order the file had them in, and
// labelled as reals of their size.
TEST(Subimage, RealSamplesCopyAsTheyAre) {
  testing::ScratchDirectory dir;
  // The set holds a fraction, a large negative number, a NaN and 3.0e-8, which a float cannot hold
  // exactly, so any conversion through an integer would show.
  const double values[] = {0.25, -1.5e10, std::nan(""), 3.0e-8, 1.0, 42.5};
  for (int bits : {32, 64}) {
    SCOPED_TRACE(bits);
    std::string cards =
        std::string("SIMPLE  = T").append(69, ' ') +
        ("BITPIX  = " + std::to_string(-bits)).append(80 - 10 - 3, ' ') +
        std::string("NAXIS   = 2").append(69, ' ') + std::string("NAXIS1  = 6").append(69, ' ') +
        std::string("NAXIS2  = 1").append(69, ' ') + std::string("END").append(77, ' ');
    cards.resize(2880, ' ');
    std::vector<std::uint8_t> file(cards.begin(), cards.end());
    for (double v : values) {
      // Takes the bit pattern of the number, not its value, so that the loop below can write it
      // most significant byte first.
      std::uint64_t word = bits == 32 ? std::bit_cast<std::uint32_t>(static_cast<float>(v))
                                      : std::bit_cast<std::uint64_t>(v);
      for (int b = bits / 8 - 1; b >= 0; --b)
        file.push_back(static_cast<std::uint8_t>(word >> (8 * b)));
    }
    dir.write("IN.FITS", file);
    // The window is samples 2 to 5 of the single line, so output sample i is values[i + 1] and the
    // NaN lies inside the cut.
    ProgramRun run = run_subimage(dir, "IN.FITS\nOUT.IMG\n\n2\n\n4\n\n\n");
    ASSERT_EQ(run.status, 0) << run.transcript;
    std::vector<std::uint8_t> out = read_file(dir.file("OUT.IMG"));
    const auto line_bytes = static_cast<std::int64_t>(4 * bits / 8);
    std::vector<std::uint8_t> label = build_label(1, 4, bits, line_bytes, false, true);
    std::string text(label.begin(), label.end());
    EXPECT_NE(text.find("SAMPLE_BITS                   = " + std::to_string(bits) +
                        "\r\n  SAMPLE_TYPE                   = PC_REAL\r\n"),
              std::string::npos);
    ASSERT_GE(out.size(), label.size() + static_cast<std::size_t>(line_bytes));
    EXPECT_TRUE(std::equal(label.begin(), label.end(), out.begin()));
    for (std::size_t i = 0; i < 4; ++i) {
      const std::uint8_t* at = out.data() + label.size() + i * static_cast<std::size_t>(bits / 8);
      double got = 0.0;
      if (bits == 32) {
        float f = 0.0f;
        std::memcpy(&f, at, 4);
        got = f;
      } else {
        std::memcpy(&got, at, 8);
      }
      // For 32 bits the expected value is narrowed to float first, because the file never held the
      // digits that a double keeps.
      double want = bits == 32 ? static_cast<float>(values[i + 1]) : values[i + 1];
      // A NaN is unequal to itself, so an equality check would fail even on a correct copy.
      if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got)) << i;
      } else {
        EXPECT_EQ(got, want) << i;
      }
    }
  }
}

TEST(Subimage, UnsignedSamplesStayUnsigned) {
  testing::ScratchDirectory dir;
  const std::uint16_t words[] = {1, 40000, 65535, 32768};
  // 64 label records of 8 bytes are 512 bytes, and the image pointer names record 65, so the
  // samples start at byte 512. The text is padded to exactly that size below.
  std::string text =
      "LINES = 1\r\nLINE_SAMPLES = 4\r\nSAMPLE_BITS = 16\r\n"
      "SAMPLE_TYPE = MSB_UNSIGNED_INTEGER\r\nRECORD_BYTES = 8\r\n"
      "LABEL_RECORDS = 64\r\n^IMAGE = 65\r\nOBJECT = IMAGE\r\nEND_OBJECT\r\nEND\r\n";
  std::vector<std::uint8_t> file(text.begin(), text.end());
  file.resize(512, ' ');
  for (std::uint16_t w : words) {
    file.push_back(static_cast<std::uint8_t>(w >> 8));
    file.push_back(static_cast<std::uint8_t>(w & 0xFF));
  }
  dir.write("IN.IMG", file);
  ProgramRun run = run_subimage(dir, "IN.IMG\nout.img\n\n\n\n\n\n\n");
  ASSERT_EQ(run.status, 0) << run.transcript;
  std::vector<std::uint8_t> out = read_file(dir.file("out.img"));
  std::vector<std::uint8_t> label = build_label(1, 4, 16, 8, true);
  ASSERT_GE(out.size(), label.size() + 8);
  EXPECT_EQ(std::vector<std::uint8_t>(out.begin(),
                                      out.begin() + static_cast<std::ptrdiff_t>(label.size())),
            label);
  std::string label_text(label.begin(), label.end());
  EXPECT_NE(label_text.find("  SAMPLE_TYPE                   = LSB_UNSIGNED_INTEGER\r\nEND_OBJECT"),
            std::string::npos);
  for (std::size_t i = 0; i < 4; ++i) {
    std::size_t at = label.size() + 2 * i;
    // The input has the high byte first and the output the low byte first: 40000 is 0x9C40, read
    // as 9C 40 and expected as 40 9C.
    EXPECT_EQ(out[at] | (out[at + 1] << 8), words[i]);
  }
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

TEST(Subimage, OutputMayGoToADeviceButNotToAPipe) {
  testing::ScratchDirectory dir;
  dir.write("IN.IMG", labelled(make_picture(4, 6, 8)));
  EXPECT_EQ(run_subimage(dir, "IN.IMG\n/dev/null\n\n\n\n\n\n\n").status, 0);
  ASSERT_EQ(::mkfifo(dir.file("PIPE").c_str(), 0600), 0);
  // Opening a pipe for writing normally waits for a reader, and there is none here, so the program
  // has to refuse it for this run to end.
  ProgramRun piped = run_subimage(dir, "IN.IMG\n" + dir.file("PIPE") + "\n\n\n\n\n\n\n");
  EXPECT_EQ(piped.status, 1);
  EXPECT_NE(piped.transcript.find("Error opening file"), std::string::npos) << piped.transcript;
}

// Every line of an image as FILE reads it, from a unit without a memory copy.
std::vector<std::vector<std::uint8_t>> image_lines(const std::string& path, bool& coded) {
  // Reads through the library and not through subimage, which lets compressed, GIF and ordinary
  // files be compared as plain rows of bytes. The flag coded reports whether the unit had to be
  // decoded. It suits images of one byte per sample, since a row has as many bytes as samples.
  testing::ScriptedDialogue dialogue;
  Allocator allocator;
  MemoryStore store;
  ImageUnits units;
  std::vector<std::vector<std::uint8_t>> lines;
  OpenResult opened =
      open_image_for_reading(units, allocator, store, 1, path, label_reading_with(dialogue));
  EXPECT_EQ(opened.message, "");
  const UnitDescriptor& d = units.unit[1];
  coded = d.coded;
  for (std::int32_t line = 1; line <= d.lines; ++line) {
    lines.emplace_back(static_cast<std::size_t>(d.samples));
    EXPECT_EQ(read_samples(units, 1, line, 1, d.samples, lines.back()), "");
  }
  static_cast<void>(close_image(units, 1));
  return lines;
}

TEST(Subimage, CompressedArchiveImageIsCutIntoAnOrdinaryFile) {
  const std::string archive_file = VX_SOURCE_DIR "/../shared/samples/compressed/c0896631.imq";
  if (!std::filesystem::exists(archive_file)) GTEST_SKIP() << archive_file << " is not here";
  testing::ScratchDirectory dir;
  std::filesystem::copy_file(archive_file, dir.file("C0896631.IMQ"));
  ProgramRun whole = run_subimage(dir, "C0896631.IMQ\nWHOLE.IMG\n\n\n\n\n\n\n");
  EXPECT_EQ(whole.status, 0) << whole.transcript;
  EXPECT_TRUE(whole.transcript.starts_with(
      "Input image : Lines : 800   Samples : 800   Sample_bits : 8\n"));
  ProgramRun window = run_subimage(dir, "C0896631.IMQ\nPART.IMG\n101\n201\n50\n60\n2\n3\n");
  EXPECT_EQ(window.status, 0) << window.transcript;

  bool coded = false;
  const auto decoded = image_lines(dir.file("C0896631.IMQ"), coded);
  // Shows that the source really was read as a compressed image, while WHOLE.IMG, checked below,
  // must be an ordinary one with the same samples.
  EXPECT_TRUE(coded);
  ASSERT_EQ(decoded.size(), 800u);
  EXPECT_EQ(image_lines(dir.file("WHOLE.IMG"), coded), decoded);
  EXPECT_FALSE(coded);
  std::vector<std::vector<std::uint8_t>> part;
  for (std::size_t line = 100; line < 150; line += 2) {
    part.emplace_back();
    for (std::size_t sample = 200; sample < 260; sample += 3)
      part.back().push_back(decoded[line][sample]);
  }
  EXPECT_EQ(image_lines(dir.file("PART.IMG"), coded), part);
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// A label claiming lines far larger than the file: the claim costs no memory.
// Under a 1 GB address space limit (not with the sanitizers, which need more)
// a line the file does hold but memory cannot ends with a message as well.
TEST(Subimage, HostileLineSizesEndWithAMessageAndNoOutput) {
#if defined(__SANITIZE_ADDRESS__)
  const bool limited = false;
#else
  const bool limited = true;
#endif
  struct Case {
    const char* name;
    std::int64_t samples;
    std::int64_t file_bytes;  // sparse beyond the label
    const char* message;
    bool needs_limit;
  };
  // SHORT.IMG claims a line of 4294967294 bytes in a file of 1152, so it fails for lack of data.
  // SPARSE.IMG does hold its line of 3000000000 bytes after the 576-byte label, so it can fail
  // only for lack of memory and needs the limit.
  const Case cases[] = {
      {"SHORT.IMG", 2147483647, 1152, "Seek beyond end of file : SHORT.IMG\n", false},
      {"SPARSE.IMG", 1500000000, 3000001152, "Insufficient memory\n", true},
  };
  for (const Case& c : cases) {
    if (c.needs_limit && !limited) continue;
    SCOPED_TRACE(c.name);
    testing::ScratchDirectory dir;
    std::string text =
        "RECORD_TYPE = FIXED_LENGTH\r\nRECORD_BYTES = 576\r\nLABEL_RECORDS = 1\r\n"
        "^IMAGE = 2\r\nOBJECT = IMAGE\r\n  LINES = 1\r\n  LINE_SAMPLES = " +
        std::to_string(c.samples) + "\r\n  SAMPLE_BITS = 16\r\nEND_OBJECT\r\nEND\r\n";
    std::vector<std::uint8_t> label(text.begin(), text.end());
    label.resize(576, ' ');
    dir.write(c.name, label);
    // Growing the file leaves a hole instead of written data, so the 3 GB image takes hardly any
    // disk space where the file system supports sparse files.
    std::filesystem::resize_file(dir.file(c.name), static_cast<std::uintmax_t>(c.file_bytes));
    std::ofstream(dir.file("answers.txt")) << c.name << "\nout.img\n\n\n\n\n\n\n";
    std::string command = "cd '" + dir.path() + "' && " + (limited ? "ulimit -v 1000000 && " : "") +
                          "'" VX_BINARY_DIR "/subimage' < answers.txt > transcript.txt";
    int status = std::system(command.c_str());
    std::vector<std::uint8_t> transcript = read_file(dir.file("transcript.txt"));
    std::string said(transcript.begin(), transcript.end());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << said;
    EXPECT_TRUE(said.ends_with(c.message)) << said;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      // Comparing the start of the name also catches a temporary file whose name is out.img with
      // something added.
      EXPECT_FALSE(entry.path().filename().string().starts_with("out.img"))
          << entry.path().filename();
    }
  }
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// subimage run with words after its name; standard error is the transcript.
ProgramRun run_subimage_with(const testing::ScratchDirectory& dir, const std::string& words) {
  // With no input to read, a run that wrongly asked a question would meet the end of the input and
  // not wait for a typist.
  std::string command = "cd '" + dir.path() + "' && '" VX_BINARY_DIR "/subimage' " + words +
                        " < /dev/null > out.txt 2> errors.txt";
  int status = std::system(command.c_str());
  std::vector<std::uint8_t> errors = read_file(dir.file("errors.txt"));
  return {WEXITSTATUS(status), std::string(errors.begin(), errors.end())};
}

TEST(Subimage, CommandLineCutsAsTheDialogueDoes) {
  struct Case {
    std::int32_t bits, lines, samples;
    std::string options;
    std::string answers;  // the same cut through the dialogue
  };
  const std::vector<Case> cases{
      {8, 40, 50, "", "\n\n\n\n\n\n"},
      {8, 40, 50, "--window 5 7 20 30", "5\n7\n20\n30\n\n\n"},
      {8, 40, 50, "--step 2 3", "\n\n\n\n2\n3\n"},
      {16, 40, 50, "--step 3 2 --window 2 4 100 100", "2\n4\n100\n100\n3\n2\n"},
      {4, 9, 11, "--window 2 2 8 10 --step 2 3", "2\n2\n8\n10\n2\n3\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bits) + " bits, " + c.options);
    testing::ScratchDirectory dir;
    dir.write("IN.IMG", labelled(make_picture(c.lines, c.samples, c.bits)));
    ProgramRun asked = run_subimage(dir, "IN.IMG\nASKED.IMG\n" + c.answers);
    ASSERT_EQ(asked.status, 0) << asked.transcript;
    ProgramRun given = run_subimage_with(dir, "IN.IMG GIVEN.IMG " + c.options);
    ASSERT_EQ(given.status, 0) << given.transcript;
    EXPECT_EQ(given.transcript, "");
    std::vector<std::uint8_t> written = read_file(dir.file("GIVEN.IMG"));
    // If neither run had left a file, both reads would give an empty vector and the comparison
    // below would pass.
    EXPECT_FALSE(written.empty());
    EXPECT_EQ(written, read_file(dir.file("ASKED.IMG")));
  }
}

TEST(Subimage, CommandLineMistakesGiveUsageAndStatusTwo) {
  testing::ScratchDirectory dir;
  dir.write("IN.IMG", labelled(make_picture(10, 10, 8)));
  // These mistakes show in the words themselves, before the image size matters, such as a missing
  // name, an extra one or a size of 0. They end with status 2, unlike values that do not fit the
  // image, which end with 1.
  for (const char* words :
       {"IN.IMG", "IN.IMG OUT.IMG EXTRA.IMG", "--window 1 1 5 5", "IN.IMG OUT.IMG --window 1 1 5",
        "IN.IMG OUT.IMG --window 1 1 0 5", "IN.IMG OUT.IMG --step 2 x",
        "IN.IMG OUT.IMG --step -1 1", "IN.IMG OUT.IMG --bogus"}) {
    ProgramRun run = run_subimage_with(dir, words);
    EXPECT_EQ(run.status, 2) << words;
    EXPECT_EQ(run.transcript.rfind("subimage: ", 0), 0U) << words << "\n" << run.transcript;
    EXPECT_NE(run.transcript.find("Usage: subimage"), std::string::npos) << words;
    EXPECT_FALSE(std::filesystem::exists(dir.file("OUT.IMG"))) << words;
  }
  for (const char* words : {"--help", "--version"}) {
    ProgramRun run = run_subimage_with(dir, words);
    EXPECT_EQ(run.status, 0) << words;
    // Help and version text belongs on standard output, so standard error must stay empty.
    EXPECT_EQ(run.transcript, "") << words;
    std::vector<std::uint8_t> out = read_file(dir.file("out.txt"));
    EXPECT_NE(std::string(out.begin(), out.end()).find("subimage"), std::string::npos) << words;
  }
}

TEST(Subimage, CommandLineValuesOutsideTheImageEndWithTheDialoguesMessage) {
  testing::ScratchDirectory dir;
  dir.write("IN.IMG", labelled(make_picture(10, 12, 8)));
  struct Case {
    const char* options;
    const char* message;
  } cases[] = {
      {"--window 11 1 5 5", "Starting line must be from 1 to 10.\n"},
      {"--window 1 13 5 5", "Starting sample must be from 1 to 12.\n"},
      {"--window 8 1 5 5 --step 4 1", "Line subsampling factor must be from 1 to 3.\n"},
      {"--step 1 13", "Sample subsampling factor must be from 1 to 12.\n"},
  };
  for (const Case& c : cases) {
    ProgramRun run = run_subimage_with(dir, std::string("IN.IMG OUT.IMG ") + c.options);
    EXPECT_EQ(run.status, 1) << c.options;
    EXPECT_EQ(run.transcript, c.message) << c.options;
    EXPECT_FALSE(std::filesystem::exists(dir.file("OUT.IMG"))) << c.options;
  }
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// An image behind an LBLSIZE header whose data bytes are a pattern of their
// offset, whatever the samples are: the cut must carry the stored bytes over.
struct HeaderImage {
  // The format decides the sample size through bits_of: BYTE 8, HALF 16 and DOUB 64 bits, anything
  // else 32, which covers FULL and REAL.
  std::string format = "BYTE";
  std::int32_t lines = 0;
  std::int32_t samples = 0;
  std::int32_t prefix = 0;       // NBB
  std::int32_t record = 0;       // RECSIZE; 0: prefix and samples
  bool high_first = false;       // INTFMT='HIGH'
  std::int64_t kept_bytes = -1;  // the file cut short to this size; -1: whole
};

constexpr std::int64_t kHeaderBytes = 1000;

std::int32_t bits_of(const HeaderImage& image) {
  const std::string& f = image.format;
  return f == "BYTE" ? 8 : f == "HALF" ? 16 : f == "DOUB" ? 64 : 32;
}

std::int64_t stride_of(const HeaderImage& image) {
  return image.record != 0 ? image.record
                           : image.prefix + std::int64_t{image.samples} * bits_of(image) / 8;
}

std::uint8_t stored_byte(std::int64_t offset) {
  // Depends on the absolute file offset, so header_file and cut_file agree as long as both count
  // from the start of the file, header included.
  return testing::pattern_byte(static_cast<std::size_t>(offset));
}

std::vector<std::uint8_t> header_file(const HeaderImage& image) {
  std::string header =
      "LBLSIZE=" + std::to_string(kHeaderBytes) + " FORMAT='" + image.format +
      "' TYPE='IMAGE' NL=" + std::to_string(image.lines) + " NS=" + std::to_string(image.samples) +
      " NBB=" + std::to_string(image.prefix) + " RECSIZE=" + std::to_string(stride_of(image)) +
      (image.high_first ? " INTFMT='HIGH'" : " INTFMT='LOW'");
  header.resize(static_cast<std::size_t>(kHeaderBytes), ' ');
  std::vector<std::uint8_t> file(header.begin(), header.end());
  // The last line ends with its samples, without the suffix the others have. For 300 lines of 500
  // 16-bit samples, prefix 6 and records of 1030, that is 1000 + 299 * 1030 + 6 + 1000 = 309976
  // bytes.
  const std::int64_t whole = kHeaderBytes + stride_of(image) * (image.lines - 1) + image.prefix +
                             std::int64_t{image.samples} * bits_of(image) / 8;
  const std::int64_t size = image.kept_bytes < 0 ? whole : image.kept_bytes;
  for (std::int64_t at = kHeaderBytes; at < size; ++at) file.push_back(stored_byte(at));
  return file;
}

// The whole output file the cut must give: the label, each kept sample's
// stored bytes in the machine's order (zeros past the end of the input), and
// zeros to the end of the last record.
std::vector<std::uint8_t> cut_file(const HeaderImage& image, std::int32_t sl, std::int32_t ss,
                                   std::int32_t nl, std::int32_t ns, std::int32_t lf,
                                   std::int32_t sf) {
  const std::int32_t bits = bits_of(image);
  const std::int64_t width = bits / 8;
  const std::int32_t lines = nl / lf;
  const std::int32_t samples = ns / sf;
  const std::int64_t input_size = static_cast<std::int64_t>(header_file(image).size());
  std::vector<std::uint8_t> file = build_label(lines, samples, bits, samples * width, false,
                                               image.format == "REAL" || image.format == "DOUB");
  for (std::int32_t l = 0; l < lines; ++l) {
    for (std::int32_t s = 0; s < samples; ++s) {
      const std::int64_t at = kHeaderBytes + stride_of(image) * (sl - 1 + l * lf) + image.prefix +
                              (ss - 1 + std::int64_t{s} * sf) * width;
      for (std::int64_t b = 0; b < width; ++b) {
        // Turns the bytes round for samples stored high byte first: a 16-bit sample is taken from
        // at + 1 and then from at.
        const std::int64_t from = at + (image.high_first ? width - 1 - b : b);
        file.push_back(from < input_size ? stored_byte(from) : 0);
      }
    }
  }
  // Rounds the size up to a multiple of 128 and fills with zeros; 1000 bytes would become 1024.
  file.resize((file.size() + 127) / 128 * 128, 0);
  return file;
}

// Cuts that need no conversion go whole lines at a time, many per read and
// write; the others sample by sample. Both must write the same files.
TEST(Subimage, CutsCarryTheStoredBytesOver) {
  struct Case {
    const char* what;
    HeaderImage image;
    std::string options;
    std::int32_t sl, ss, nl, ns, lf, sf;  // the window the options give
  };
  const HeaderImage big{"BYTE", 700, 1000};
  const HeaderImage framed{"HALF", 300, 500, 6, 1030};
  // The rows cover both ways of copying, over files with gaps, overlaps and early ends. A
  // shortened file still succeeds when the window stays within its 600 whole lines. In the last
  // row 950 of 1000 image bytes exist, so the final 50 samples are expected as zeros and not as an
  // error.
  const std::vector<Case> cases{
      {"whole image, more than one piece", big, "", 1, 1, 700, 1000, 1, 1},
      {"window, read over the gaps", big, "--window 3 5 600 900", 3, 5, 600, 900, 1, 1},
      {"window of whole lines", big, "--window 3 1 600 1000", 3, 1, 600, 1000, 1, 1},
      {"whole lines before the end of a file cut short",
       {"BYTE", 700, 1000, 0, 0, false, kHeaderBytes + 600 * 1000},
       "--window 1 1 500 1000",
       1,
       1,
       500,
       1000,
       1,
       1},
      {"16-bit whole lines after a label ending within a record",
       {"HALF", 30, 50},
       "",
       1,
       1,
       30,
       50,
       1,
       1},
      {"steps", big, "--step 2 3", 1, 1, 700, 1000, 2, 3},
      {"narrow window of wide lines",
       {"BYTE", 40, 20000},
       "--window 2 100 30 50",
       2,
       100,
       30,
       50,
       1,
       1},
      {"prefixes and suffixes", framed, "", 1, 1, 300, 500, 1, 1},
      {"window within prefixes and suffixes", framed, "--window 10 20 200 300", 10, 20, 200, 300, 1,
       1},
      {"records shorter than lines",
       {"BYTE", 50, 100, 0, 60},
       "--window 2 1 49 100",
       2,
       1,
       49,
       100,
       1,
       1},
      {"window as wide as records shorter than lines",
       {"BYTE", 50, 100, 0, 60},
       "--window 2 1 49 60",
       2,
       1,
       49,
       60,
       1,
       1},
      {"16 bits, most significant first",
       {"HALF", 20, 30, 0, 0, true},
       "--window 2 3 10 20",
       2,
       3,
       10,
       20,
       1,
       1},
      {"32-bit integers, steps", {"FULL", 20, 30}, "--step 3 1", 1, 1, 20, 30, 3, 1},
      {"32-bit reals", {"REAL", 20, 30}, "--window 2 2 5 5", 2, 2, 5, 5, 1, 1},
      {"64-bit reals, most significant first", {"DOUB", 8, 9, 0, 0, true}, "", 1, 1, 8, 9, 1, 1},
      {"last line short of its last record",
       {"BYTE", 10, 100, 0, 0, false, kHeaderBytes + 950},
       "",
       1,
       1,
       10,
       100,
       1,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ScratchDirectory dir;
    dir.write("IN.IMG", header_file(c.image));
    // The compressed copy has to give the same bytes from the same options, so reading through
    // decompression is held to the same expected file.
    dir.write("IN.IMG.GZ", testing::gzipped(header_file(c.image)));
    const std::vector<std::uint8_t> want = cut_file(c.image, c.sl, c.ss, c.nl, c.ns, c.lf, c.sf);
    for (const char* input : {"IN.IMG", "IN.IMG.GZ"}) {
      ProgramRun run = run_subimage_with(dir, std::string(input) + " OUT.IMG " + c.options);
      ASSERT_EQ(run.status, 0) << input << ": " << run.transcript;
      EXPECT_EQ(read_file(dir.file("OUT.IMG")), want) << input;
    }
  }
}

TEST(Subimage, CutOfAFileShortOfItsLinesEndsWithAMessageAndNoOutput) {
  struct Case {
    HeaderImage image;
    std::string options;
  };
  const Case cases[] = {
      {{"BYTE", 10, 100, 0, 0, false, kHeaderBytes + 500}, ""},
      {{"BYTE", 700, 1000, 0, 0, false, kHeaderBytes + 600 * 1000}, "--window 1 2 700 999"},
      {{"HALF", 700, 1000, 0, 0, true, kHeaderBytes + 600 * 2000}, ""},
      {{"BYTE", 40, 20000, 0, 0, false, kHeaderBytes + 35 * 20000}, "--window 1 100 40 50"},
      {{"BYTE", 700, 1000, 0, 0, false, kHeaderBytes + 600 * 1000}, "--window 101 1 600 1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image.format + " " + c.options);
    testing::ScratchDirectory dir;
    dir.write("IN.IMG", header_file(c.image));
    ProgramRun run = run_subimage_with(dir, "IN.IMG OUT.IMG " + c.options);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.transcript, "Seek beyond end of file : IN.IMG\n");
    // The shortage may be found after some lines have been copied, so this also checks that no
    // partly written output keeps the final name.
    EXPECT_FALSE(std::filesystem::exists(dir.file("OUT.IMG")));
  }
}

// A window of an 8-bit image written as a GIF, lines many at a time.
TEST(Subimage, WindowWrittenAsAGif) {
  testing::ScratchDirectory dir;
  const HeaderImage image{"BYTE", 300, 400};
  dir.write("IN.IMG", header_file(image));
  ProgramRun run = run_subimage_with(dir, "IN.IMG OUT.GIF --window 5 7 280 350");
  ASSERT_EQ(run.status, 0) << run.transcript;
  bool coded = false;
  const auto lines = image_lines(dir.file("OUT.GIF"), coded);
  ASSERT_EQ(lines.size(), 280u);
  for (std::size_t l = 0; l < lines.size(); ++l) {
    ASSERT_EQ(lines[l].size(), 350u);
    for (std::size_t s = 0; s < 350; ++s) {
      const auto at = kHeaderBytes + static_cast<std::int64_t>((4 + l) * 400 + 6 + s);
      ASSERT_EQ(lines[l][s], stored_byte(at)) << l << " " << s;
    }
  }
}

}  // namespace
}  // namespace vx
