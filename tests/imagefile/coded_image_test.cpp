/*
 * Checks the reading of compressed images whose lines are stored as a raw first sample followed by
 * variable-length codes for the differences between neighbours. Helpers make sample lines, the
 * shared fixtures encode them into a file, and the test class opens that file on a unit, reads
 * lines back through read_samples and compares them with the input. Unit 0 reads through a memory
 * copy while unit 1 decodes as it reads, so tests that use both cover two paths. One test drives
 * the decoder directly, and two use an archive frame that may be absent. Tests built on the class
 * end by closing the units and checking that no memory is still held.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "imagefile/coded_fixtures.h"
#include "imagefile/difference_code.h"
#include "imagefile/image_fixtures.h"
#include "imagefile/image_units.h"
#include "imagefile/stored_histogram_file.h"

namespace vx {
namespace {

using testing::CodedFileParts;
using testing::DecodedLines;

// VX_SOURCE_DIR must expand to a string literal, because the compiler joins it to the literal
// after it. The two archive tests skip themselves when nothing exists at this path.
const std::string kSample = VX_SOURCE_DIR "/../shared/samples/compressed/c0896631.imq";

// Lines of width samples whose values follow steps from start, the steps
// repeating along the line.
DecodedLines stepped_lines(int lines, int width, std::vector<int> steps, int start = 100) {
  DecodedLines out;
  for (int line = 0; line < lines; ++line) {
    std::vector<std::uint8_t> row{static_cast<std::uint8_t>(start + line)};
    for (int i = 1; i < width; ++i)
      row.push_back(static_cast<std::uint8_t>(row.back() + steps[std::size_t(i) % steps.size()]));
    out.push_back(row);
  }
  return out;
}

DecodedLines noise_lines(int lines, int width) {
  DecodedLines out(static_cast<std::size_t>(lines));
  // A fixed seed keeps the noise the same on every run, so a failure can be repeated. The state
  // carries on from row to row, which makes the rows differ.
  std::uint32_t state = 12345;
  for (auto& row : out) {
    for (int i = 0; i < width; ++i) {
      state = state * 1664525u + 1013904223u;
      // The top byte is taken because the low bits of a generator modulo a power of two repeat
      // after very short periods.
      row.push_back(static_cast<std::uint8_t>(state >> 24));
    }
  }
  return out;
}

// Steps of 1 to 24 taken about as often as Fibonacci numbers, so that the
// rarest codes are far longer than the lookup table.
DecodedLines skewed_lines() {
  // Counts that grow like Fibonacci numbers push a Huffman tree into one long chain, since each
  // join gives a total close to the next count. That yields very long codes from a modest number
  // of samples.
  std::vector<int> steps;
  std::uint64_t a = 1;
  std::uint64_t b = 1;
  for (int step = 1; step <= 24; ++step) {
    // The counts run 1, 1, 2, 3, 5 and so on up to 46368 for step 24, which makes 121392 steps in
    // total.
    steps.insert(steps.end(), a, step);
    std::uint64_t next = a + b;
    a = b;
    b = next;
  }
  DecodedLines out;
  // Each row holds 997 samples: the starting 7 and 996 steps. Moving on by 997 leaves one step
  // unused per row, which is why the frequencies are only about those of the list. The 121392
  // steps give 122 rows.
  for (std::size_t at = 0; at < steps.size(); at += 997) {
    std::vector<std::uint8_t> row{7};
    // The multiplier 7919 is prime and does not divide the number of steps, so it visits the list
    // in a scattered order without repeats until i passes the end. Without it a row would mostly
    // hold one step many times over. The modulo also lets the last row run past the end of the
    // list.
    for (std::size_t i = at; i < at + 996; ++i)
      row.push_back(static_cast<std::uint8_t>(row.back() + steps[(i * 7919) % steps.size()]));
    out.push_back(row);
  }
  return out;
}

class CodedImageTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // A test may leave any of the units open, or none, so each is closed and the result ignored.
    // What matters is the two checks below: after closing, neither the allocator nor the store may
    // hold anything.
    for (int unit = 0; unit < kUnitCount; ++unit) static_cast<void>(close_image(units, unit));
    EXPECT_EQ(allocator.total_held(), 0u);
    EXPECT_EQ(store.blocks_held(), 0u);
  }

  OpenResult open(const std::vector<std::uint8_t>& file, int unit = 0) {
    // Each call writes over the same CODED.IMQ. Tests with several cases reopen a unit without
    // closing it first, so an open must also cope with replacing the image already on that unit.
    return open_path(dir.write("CODED.IMQ", file), unit);
  }
  OpenResult open_path(const std::string& path, int unit = 0) {
    return open_image_for_reading(units, allocator, store, unit, path,
                                  label_reading_with(dialogue));
  }

  std::vector<std::uint8_t> line(int number, int unit = 0) {
    const UnitDescriptor& d = units.unit[static_cast<std::size_t>(unit)];
    // The buffer is sized from the opened unit, so this must follow a successful open. Lines and
    // samples are counted from 1 in read_samples.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(d.samples));
    // This has to be EXPECT: the fatal ASSERT macros return without a value and so cannot be used
    // in a function that returns one.
    EXPECT_EQ(read_samples(units, unit, number, 1, d.samples, out), "");
    return out;
  }

  // The image part of each decoded line.
  static DecodedLines image_of(const DecodedLines& lines, std::size_t samples) {
    DecodedLines out;
    // The fixtures encode the suffix bytes as the tail of each line, but the unit's sample count
    // leaves them out. With 7 values and 2 suffix bytes, only the first 5 are compared.
    for (const auto& row : lines)
      out.emplace_back(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(samples));
    return out;
  }

  DecodedLines all_lines(int unit = 0) {
    DecodedLines out;
    for (int n = 1; n <= units.unit[static_cast<std::size_t>(unit)].lines; ++n)
      out.push_back(line(n, unit));
    return out;
  }

  testing::ScratchDirectory dir;
  testing::ScriptedDialogue dialogue;
  Allocator allocator;
  MemoryStore store;
  // Declared last and so destroyed first, before the allocator and store that its images were
  // opened with.
  ImageUnits units;
};

TEST_F(CodedImageTest, SmallFilesRoundTrip) {
  struct Case {
    const char* name;
    DecodedLines lines;
    std::int32_t suffix_bytes = 0;
  };
  // The order matters to the check after the loop, which picks the odd-length case as cases[2].
  const Case cases[] = {
      // Eight codes of the same frequency: every join meets a tie.
      {"equal frequencies", stepped_lines(6, 161, {1, -1, 2, -2, 3, -3, 4, -4})},
      {"a single code in use", stepped_lines(4, 50, {0}, 77)},
      {"odd record lengths and suffix", stepped_lines(5, 7, {3, -1, 0, 5, -9}), 2},
      {"every code", noise_lines(12, 301), 5},
      {"codes longer than the table", skewed_lines()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CodedFileParts parts = testing::coded_parts(c.lines, c.suffix_bytes);
    // Opening unit 0 comes first because it is the unit expected to get the memory copy. It stays
    // open while unit 1 reads the same bytes, so the second pass also shows that the two units do
    // not disturb each other.
    ASSERT_EQ(open(testing::coded_file(parts)).message, "");
    ASSERT_EQ(units.unit[0].lines, static_cast<std::int32_t>(c.lines.size()));
    ASSERT_EQ(units.unit[0].samples, parts.samples);
    EXPECT_EQ(units.unit[0].sample_bits, 8);
    EXPECT_TRUE(has_memory_copy(units));
    EXPECT_EQ(all_lines(), image_of(c.lines, static_cast<std::size_t>(parts.samples)));
    // A unit without the memory copy decodes as it reads.
    ASSERT_EQ(open(testing::coded_file(parts), 1).message, "");
    EXPECT_EQ(all_lines(1), image_of(c.lines, static_cast<std::size_t>(parts.samples)));
  }
  // Guards the fixture itself. Records are padded to an even length in the file, so the case named
  // for odd lengths proves something only if at least one of its encoded records really is odd.
  bool odd = false;
  for (const std::string& r : testing::coded_parts(cases[2].lines, 2).line_records)
    odd = odd || r.size() % 2 == 1;
  EXPECT_TRUE(odd) << "the odd-length case has no odd record";
}

TEST_F(CodedImageTest, RunsOfSamplesAndTheStoredHistogram) {
  DecodedLines lines = noise_lines(3, 40);
  CodedFileParts parts = testing::coded_parts(lines, 4);
  ASSERT_EQ(open(testing::coded_file(parts), 2).message, "");
  std::vector<std::uint8_t> run(12);
  EXPECT_EQ(read_samples(units, 2, 2, 31, 12, run), "");
  // Samples past the image are its suffix bytes, then zeros.
  std::vector<std::uint8_t> want(lines[1].begin() + 30, lines[1].end());
  want.resize(12, 0);
  EXPECT_EQ(run, want);
  EXPECT_EQ(read_samples(units, 2, 4, 1, 1, run), "Line off image");

  ASSERT_GT(units.descriptor.histogram_offset, 0);
  StoredHistogramBytes bytes{};
  StoredHistogramRead got =
      read_stored_histogram(units, 2, units.descriptor.histogram_offset, bytes);
  EXPECT_EQ(got.bytes, bytes.size());
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), parts.image_histogram);
}

TEST_F(CodedImageTest, DamagedFilesGiveAMessageOrLinesPaddedWithZeros) {
  const DecodedLines lines = noise_lines(4, 64);
  const CodedFileParts good = testing::coded_parts(lines);
  const std::vector<std::uint8_t> whole = testing::coded_file(good);
  const std::size_t last_length = good.line_records.back().size();
  // Finds the two-byte length word of the last record by going back from the end of the file over
  // the record, its padding byte if the length is odd, and the word itself. A last record of 61
  // bytes puts the word 64 bytes before the end.
  const std::size_t last_record = whole.size() - last_length - last_length % 2 - 2;
  struct Case {
    const char* name;
    std::function<std::vector<std::uint8_t>()> file;
    std::string message;  // of the open; empty when it opens
    std::size_t damaged;  // the first line that comes out short, from 0
  };
  // Each change is applied to a fresh copy of the good parts, so no case inherits the damage of
  // another.
  auto with = [&good](const std::function<void(CodedFileParts&)>& change) {
    CodedFileParts parts = good;
    change(parts);
    return testing::coded_file(parts);
  };
  const Case cases[] = {
      {"last record cut short by the end of the file",
       [&] { return std::vector<std::uint8_t>(whole.begin(), whole.end() - 20); }, "", 3},
      {"a line running out of bits",
       [&] { return with([](CodedFileParts& p) { p.line_records[1].resize(20); }); }, "", 1},
      {"a line record of length 0",
       [&] { return with([](CodedFileParts& p) { p.line_records[2].clear(); }); }, "", 2},
      {"a last record claiming 65535 bytes",
       [&] {
         // The length word claims far more than the file holds, yet the record's own bytes are all
         // there. No line comes out short, which the case expresses with a damaged index of
         // lines.size(), one that the loop below never reaches.
         std::vector<std::uint8_t> file = whole;
         file[last_record] = file[last_record + 1] = 0xFF;
         return file;
       },
       "", lines.size()},
      {"encoding histogram cut short",
       [&] {
         // The line records are removed as well, so that no later bytes can stand in for the
         // missing part of the histogram.
         return with([](CodedFileParts& p) {
           p.encoding_histogram.resize(1000);
           p.line_records.clear();
         });
       },
       "The encoding histogram of the compressed image is cut short.", 0},
      {"encoding histogram of zeros",
       [&] { return with([](CodedFileParts& p) { p.encoding_histogram.assign(2044, '\0'); }); },
       "The encoding histogram of the compressed image is empty.", 0},
      {"absurd lines",
       [&] { return with([](CodedFileParts& p) { p.lines_value = "2000000000"; }); },
       "Image data lies beyond the end of the file.", 0},
      {"line length past any record",
       [&] { return with([](CodedFileParts& p) { p.suffix_bytes = 2000000000; }); },
       "Line length in the label is not valid", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenResult opened = open(c.file());
    EXPECT_EQ(opened.message, c.message);
    if (!c.message.empty()) {
      // A refused open must leave the unit closed, shown by a blank mode, even though the case
      // before may have had an image open on it.
      EXPECT_EQ(units.unit[0].mode, ' ');
      continue;
    }
    ASSERT_EQ(units.unit[0].lines, 4);
    DecodedLines got = all_lines();
    for (std::size_t n = 0; n < lines.size(); ++n) {
      SCOPED_TRACE(n);
      if (n != c.damaged) {
        // Damage to one record must not spill into its neighbours, so the other lines have to
        // match exactly.
        EXPECT_EQ(got[n], lines[n]);
        continue;
      }
      // The samples decoded before the damage, then zeros.
      auto first_zero = std::find_if(got[n].rbegin(), got[n].rend(), [](std::uint8_t v) {
                          return v != 0;
                        }).base();
      // Counts up to the last sample that is not zero. A true sample may itself be zero, so this
      // can be lower than the number decoded: 9, 5, 0 and then padding gives 2. A record of length
      // 0 gives 0, and the comparison of the prefix then holds trivially.
      std::size_t kept = static_cast<std::size_t>(first_zero - got[n].begin());
      EXPECT_LT(kept, lines[n].size());
      EXPECT_TRUE(std::equal(got[n].begin(), first_zero, lines[n].begin()));
    }
  }
}

// A record cut short after any byte gives exactly the codes wholly within
// it, and a line shorter than the record exactly its samples, whatever path
// through the decoder (many codes a lookup, one, or a code longer than the
// table) meets the end.
TEST(DifferenceCodeTest, EndsExactlyAtTheLastWholeCodeOrSample) {
  const std::pair<const char*, DecodedLines> fixtures[] = {
      {"equal frequencies", stepped_lines(1, 161, {1, -1, 2, -2, 3, -3, 4, -4})},
      {"every code", noise_lines(2, 301)},
      {"codes longer than the table", skewed_lines()},
  };
  for (const auto& [name, lines] : fixtures) {
    SCOPED_TRACE(name);
    // The fixtures work out the codes on their own from the same counts. The line is encoded with
    // their codes and decoded with those of build_difference_code, so the two must agree bit for
    // bit.
    const std::array<std::uint32_t, testing::kCodeValues> counts =
        testing::difference_counts(lines);
    DifferenceHistogram histogram{};
    std::copy(counts.begin(), counts.end(), histogram.begin());
    const DifferenceCode code = build_difference_code(histogram);
    const std::vector<std::string> codes = testing::difference_codes(counts);
    const std::vector<std::uint8_t>& line = lines.back();
    const std::string text = testing::encode_line(line, codes);
    const std::vector<std::uint8_t> record(text.begin(), text.end());
    // The samples whole within each count of bits.
    std::vector<std::size_t> ends{0};
    for (std::size_t i = 1; i < line.size(); ++i)
      ends.push_back(ends.back() + codes[testing::code_index(line[i - 1], line[i])].size());
    // The length check comes first because the iterators below would otherwise run past the
    // buffer.
    auto expect_prefix = [&line](const std::vector<std::uint8_t>& out, std::size_t samples) {
      ASSERT_LE(samples, out.size());
      EXPECT_TRUE(std::equal(out.begin(), out.begin() + std::ptrdiff_t(samples), line.begin()));
      EXPECT_TRUE(std::all_of(out.begin() + std::ptrdiff_t(samples), out.end(),
                              [](std::uint8_t v) { return v == 0; }));
    };
    for (std::size_t bytes = 0; bytes <= record.size(); ++bytes) {
      SCOPED_TRACE(bytes);
      // The filler 0xEE shows that the decoder itself writes the zeros after the last sample,
      // rather than leaving the caller's bytes in place.
      std::vector<std::uint8_t> out(line.size(), 0xEE);
      // The first byte is the raw first sample, so a record of n bytes has 8 * (n - 1) bits of
      // codes. If each code takes 3 bits, ends is 0, 3, 6, 9; two bytes leave 8 bits, and three
      // entries are no greater than 8, so 3 samples are whole. One byte gives just the raw sample.
      const std::size_t want =
          bytes == 0
              ? 0
              : static_cast<std::size_t>(
                    std::upper_bound(ends.begin(), ends.end(), 8 * (bytes - 1)) - ends.begin());
      EXPECT_EQ(code.decode_line(std::span(record).first(bytes), out), want);
      expect_prefix(out, want);
    }
    // Here the record is whole and the output is the limit, so the decoder has to stop in the
    // middle of the bits, even where one lookup could yield more codes than there is room for.
    for (std::size_t samples = 1; samples <= line.size(); ++samples) {
      SCOPED_TRACE(samples);
      std::vector<std::uint8_t> out(samples, 0xEE);
      EXPECT_EQ(code.decode_line(record, out), samples);
      expect_prefix(out, samples);
    }
  }
}

// Lines past the end of a cut-short file are told of at their read, as a
// cut-short uncompressed image tells of them; the lines before read whole.
TEST_F(CodedImageTest, LinesPastTheEndOfTheFileAreSeekBeyondEndOfFile) {
  const DecodedLines lines = noise_lines(4, 64);
  const CodedFileParts good = testing::coded_parts(lines);
  const std::vector<std::uint8_t> whole = testing::coded_file(good);
  const std::size_t last_length = good.line_records.back().size();
  struct Case {
    const char* name;
    std::vector<std::uint8_t> file;
    std::size_t missing;  // the first line the file does not hold, from 0
  };
  CodedFileParts two_lines = good;
  two_lines.line_records.resize(2);
  const Case cases[] = {
      {"the last line records left out", testing::coded_file(two_lines), 2},
      {"cut after the last line's length word",
       std::vector<std::uint8_t>(whole.begin(), whole.end() -
                                                    static_cast<std::ptrdiff_t>(last_length) -
                                                    static_cast<std::ptrdiff_t>(last_length % 2)),
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Unit 0 reads through the memory copy, unit 1 decodes as it reads.
    for (int unit : {0, 1}) {
      SCOPED_TRACE(unit);
      ASSERT_EQ(open(c.file, unit).message, "");
      ASSERT_EQ(units.unit[static_cast<std::size_t>(unit)].lines, 4);
      const std::string beyond = "Seek beyond end of file : " + units.records.name(unit);
      for (std::size_t n = 0; n < lines.size(); ++n) {
        SCOPED_TRACE(n);
        std::vector<std::uint8_t> out(lines[n].size(), 0xEE);
        // Twice: a line once missing stays missing.
        for (int read = 0; read < 2; ++read) {
          std::string message =
              read_samples(units, unit, static_cast<std::int32_t>(n + 1), 1, 64, out);
          EXPECT_EQ(message, n < c.missing ? "" : beyond);
          if (n < c.missing) {
            EXPECT_EQ(out, lines[n]);
          }
        }
      }
    }
  }
}

// The Voyager narrow-angle frame of Neptune kept with the project's samples.
TEST_F(CodedImageTest, ArchiveSampleDecodesToItsStoredHistogram) {
  if (!std::filesystem::exists(kSample)) GTEST_SKIP() << kSample << " is not here";
  ASSERT_EQ(open_path(kSample).message, "");
  EXPECT_EQ(units.unit[0].lines, 800);
  EXPECT_EQ(units.unit[0].samples, 800);
  std::vector<std::uint8_t> first = line(1);
  // The histogram comparison below says nothing about where samples lie, so the first eight values
  // are pinned as well.
  EXPECT_EQ(std::vector<std::uint8_t>(first.begin(), first.begin() + 8),
            (std::vector<std::uint8_t>{13, 13, 13, 13, 12, 12, 11, 12}));

  // Counts the 640000 decoded samples by value. They must equal the counts stored in the file,
  // which were not made by this decoder.
  StoredCounts counted{};
  for (const auto& row : all_lines())
    for (std::uint8_t v : row) ++counted[v];
  StoredHistogramBytes bytes{};
  StoredHistogramRead got =
      read_stored_histogram(units, 0, units.descriptor.histogram_offset, bytes);
  ASSERT_EQ(got.bytes, bytes.size());
  StoredCounts stored{};
  decode_stored_counts(bytes, stored);
  EXPECT_EQ(stored, counted);
}

// The archive frame cut to half its bytes: the lines it still holds, then
// the message at the first it does not.
TEST_F(CodedImageTest, ArchiveSampleCutShortTellsOfItsFirstMissingLine) {
  if (!std::filesystem::exists(kSample)) GTEST_SKIP() << kSample << " is not here";
  std::ifstream in(kSample, std::ios::binary);
  std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), {});
  file.resize(file.size() / 2);
  ASSERT_EQ(open(file).message, "");
  const std::string beyond = "Seek beyond end of file : " + units.records.name(0);
  std::vector<std::uint8_t> out(800);
  std::int32_t first_missing = 0;
  for (std::int32_t n = 1; n <= 800; ++n) {
    std::string message = read_samples(units, 0, n, 1, 800, out);
    // Records vary in length, so the line where half the file ends is not known beforehand. It is
    // taken from the first message, and from then on each later line must give the same one.
    if (first_missing == 0 && !message.empty()) first_missing = n;
    EXPECT_EQ(message, first_missing == 0 ? "" : beyond) << n;
  }
  // Loose bounds are enough: some lines must read before the cut, and some must be missing after
  // it.
  EXPECT_GT(first_missing, 100);
  EXPECT_LT(first_missing, 800);
}

}  // namespace
}  // namespace vx
