/*
 * Checks the labels made for new images both as exact bytes and as input to the label reader. A
 * second rendering of the label text, padded with blanks to whole records, is compared byte for
 * byte with what build_label returns. The same label, followed by image bytes, then goes through
 * parse_file, which must recover the sizes and the image start.
 */
#include "imagefile/label_writer.h"

#include <gtest/gtest.h>

#include "imagefile/label_fixtures.h"

namespace vx {
namespace {

// The record length doubles as the line length, so the image pointer is simply the record after
// the label. sfdu_length is zero-padded to eight digits.
std::string text_rows(std::int64_t sfdu_length, std::int64_t record_bytes,
                      std::int64_t file_records, std::int64_t label_records, std::int32_t lines,
                      std::int32_t samples, std::int32_t bits) {
  char sfdu[32];
  std::snprintf(sfdu, sizeof sfdu, "%08lld", static_cast<long long>(sfdu_length));
  return "KWEN1I00KTL1" + std::string(sfdu) + "            = SFDU_LABEL\r\n" +
         "RECORD_TYPE                     = FIXED_LENGTH\r\n" +
         "RECORD_BYTES                    = " + std::to_string(record_bytes) + "\r\n" +
         "FILE_RECORDS                    = " + std::to_string(file_records) + "\r\n" +
         "LABEL_RECORDS                   = " + std::to_string(label_records) + "\r\n" +
         "^IMAGE                          = " + std::to_string(label_records + 1) + "\r\n" +
         "OBJECT                          = IMAGE\r\n" +
         "  LINES                         = " + std::to_string(lines) + "\r\n" +
         "  LINE_SAMPLES                  = " + std::to_string(samples) + "\r\n" +
         "  SAMPLE_BITS                   = " + std::to_string(bits) + "\r\n" +
         "END_OBJECT\r\nEND\r\n";
}

TEST(LabelWriter, ExactBytesAndReadBack) {
  struct Case {
    std::int32_t lines, samples, bits;
    std::int64_t line_length, label_records, file_records;
  };
  // In these rows label_records is the fewest records that reach 2048 bytes, and file_records adds
  // one record per image line. For 5 samples of 4 bits, 20 bits round up to 3 bytes, 683 records
  // give 2049 bytes, and 3 lines make 686.
  const Case cases[]{
      {480, 640, 8, 640, 4, 484}, {480, 640, 1, 80, 26, 506}, {100, 512, 16, 1024, 2, 102},
      {3, 5, 4, 3, 683, 686},     {2, 3000, 32, 12000, 1, 3}, {0, 10, 8, 10, 205, 205},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.samples) + " samples of " + std::to_string(c.bits) + " bits");
    EXPECT_EQ(label_records_for(c.line_length), c.label_records);
    std::vector<std::uint8_t> label = build_label(c.lines, c.samples, c.bits, c.line_length);
    // The length leaves out the 20 bytes that open the label, 12 characters and 8 digits: 640 *
    // 484 - 20 = 309740.
    std::string want = text_rows(c.line_length * c.file_records - 20, c.line_length, c.file_records,
                                 c.label_records, c.lines, c.samples, c.bits);
    want.resize(static_cast<std::size_t>(c.label_records * c.line_length), ' ');
    ASSERT_EQ(std::string(label.begin(), label.end()), want);

    std::vector<std::uint8_t> file = label;
    file.resize(label.size() + static_cast<std::size_t>(c.lines * c.line_length), 0x61);
    testing::ScriptedDialogue dialogue;
    ImageDescriptor d = testing::parse_file(file, dialogue);
    EXPECT_EQ(d.lines, c.lines);
    EXPECT_EQ(d.samples, c.samples);
    EXPECT_EQ(d.sample_bits, c.bits);
    EXPECT_EQ(d.line_length, c.line_length);
    EXPECT_EQ(d.image_start, static_cast<std::int64_t>(label.size()));
    EXPECT_TRUE(dialogue.shown.empty());
  }
}

TEST(LabelWriter, SfduLengthOfTheScreenSizedImage) {
  std::vector<std::uint8_t> label = build_label(480, 640, 8, 640);
  EXPECT_EQ(label.size(), 2560u);
  EXPECT_EQ(std::string(label.begin(), label.begin() + 20), "KWEN1I00KTL100309740");
}

}  // namespace
}  // namespace vx
