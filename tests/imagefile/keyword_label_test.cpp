/*
 * Feeds label texts to the keyword label parser and checks the image descriptor it returns,
 * together with what it shows and asks. Most tests assemble a label from lines, parse it with a
 * scripted dialogue and compare fields; some work on variable-length records or on a raw label
 * block. The dialogue supplies the answers and records the prompts, so a test can also prove that
 * no question was asked. Pointers in the labels count from 1, while the offsets in the descriptor
 * count bytes from 0.
 */
#include <gtest/gtest.h>

#include "imagefile/label_fixtures.h"

namespace vx {
namespace {

using testing::label_lines;
using testing::parse_text;
using testing::ScriptedDialogue;

// Expected descriptor fields. line_length and image_start are in bytes, and 64 bits wide because a
// start can lie beyond 4 GB; detached is empty when the image follows its label in the same file.
struct Geometry {
  std::int32_t lines;
  std::int32_t samples;
  std::int32_t sample_bits;
  std::int64_t line_length;
  std::int64_t image_start;
  std::string detached;
};

// The name appears in the trace of a failure, which is how a failing row of the table is found.
struct KeywordCase {
  const char* name;
  std::string label;
  Geometry want;
};

// Builds a label with 800-byte records, 3 for the label and 800 for the image. The pointer is
// passed as a whole line, so cases can vary its form; keywords left out of the object have to be
// filled in from the record values. The text ends at END, without padding or image bytes.
std::string image_object(std::string_view pointer,
                         std::initializer_list<std::string_view> keywords) {
  std::string text = label_lines({"RECORD_TYPE = FIXED_LENGTH", "RECORD_BYTES = 800",
                                  "FILE_RECORDS = 803", "LABEL_RECORDS = 3"});
  text += std::string(pointer) + "\r\nOBJECT = IMAGE\r\n";
  for (std::string_view keyword : keywords) text += "  " + std::string(keyword) + "\r\n";
  return text + label_lines({"END_OBJECT = IMAGE", "END"});
}

TEST(KeywordLabel, GeometryAndPointers) {
  // Record 4 of 800 bytes starts at 3 * 800 = 2400, and byte 2049 is offset 2048. A 16-bit line of
  // 100 samples with 6 suffix bytes takes 206 bytes. Without SAMPLE_BITS the width follows from
  // the record: 320 bytes for 640 samples are 4 bits each. Without a line count, 50 file records
  // less 2 label records leave 48 lines. Names of detached files come back in upper case. The big
  // image starts at 2999999 * 200000 = 599999800000, which needs more than 32 bits.
  const std::vector<KeywordCase> cases{
      {"attached, pointer in records",
       image_object("^IMAGE = 4", {"LINES = 800", "LINE_SAMPLES = 800", "SAMPLE_BITS = 8"}),
       {800, 800, 8, 800, 2400, ""}},
      {"record 12",
       image_object("^IMAGE = 12", {"LINES = 10", "LINE_SAMPLES = 800"}),
       {10, 800, 8, 800, 8800, ""}},
      {"detached file alone",
       image_object("^IMAGE = \"PIC.IMG\"", {"LINES = 10", "LINE_SAMPLES = 800"}),
       {10, 800, 8, 800, 0, "PIC.IMG"}},
      {"detached file, record 3",
       image_object("^IMAGE = (\"pic.img\",3)", {"LINES = 10", "LINE_SAMPLES = 800"}),
       {10, 800, 8, 800, 1600, "PIC.IMG"}},
      {"detached file, record after a blank",
       image_object("^IMAGE = (\"PIC.IMG\", 3)", {"LINES = 10"}),
       {10, 800, 8, 800, 1600, "PIC.IMG"}},
      {"detached file, blank before the comma",
       image_object("^IMAGE = (\"PIC.IMG\" , 3)", {"LINES = 10"}),
       {10, 800, 8, 800, 1600, "PIC.IMG"}},
      {"pointer in bytes",
       image_object("^IMAGE = 2049 <BYTES>", {"LINES = 10", "LINE_SAMPLES = 800"}),
       {10, 800, 8, 800, 2048, ""}},
      {"detached file, offset in bytes",
       image_object("^IMAGE = (\"PIC.IMG\", 2049 <BYTES>)", {"LINES = 10", "LINE_SAMPLES = 800"}),
       {10, 800, 8, 800, 2048, "PIC.IMG"}},
      {"16-bit, record bytes and samples 1024",
       label_lines({"RECORD_BYTES = 1024", "FILE_RECORDS = 10", "LABEL_RECORDS = 2", "^IMAGE = 3",
                    "OBJECT = IMAGE", "LINES = 4", "LINE_SAMPLES = 1024", "SAMPLE_BITS = 16",
                    "END_OBJECT", "END"}),
       {4, 1024, 16, 2048, 2048, ""}},
      {"prefix bytes enter the line length",
       image_object("^IMAGE = 4", {"LINES = 5", "LINE_SAMPLES = 1000", "SAMPLE_BITS = 8",
                                   "LINE_PREFIX_BYTES = 12"}),
       {5, 1000, 8, 1012, 2400, ""}},
      {"suffix bytes too",
       image_object("^IMAGE = 4", {"LINES = 5", "LINE_SAMPLES = 100", "SAMPLE_BITS = 16",
                                   "LINE_SUFFIX_BYTES = 6"}),
       {5, 100, 16, 206, 2400, ""}},
      {"bits from record bytes equal to samples",
       label_lines({"RECORD_BYTES = 640", "FILE_RECORDS = 11", "^IMAGE = 2", "OBJECT = IMAGE",
                    "LINES = 10", "LINE_SAMPLES = 640", "END_OBJECT", "END"}),
       {10, 640, 8, 640, 640, ""}},
      {"bits from record bytes half the samples",
       label_lines({"RECORD_BYTES = 320", "FILE_RECORDS = 11", "^IMAGE = 2", "OBJECT = IMAGE",
                    "LINES = 10", "LINE_SAMPLES = 640", "END_OBJECT", "END"}),
       {10, 640, 4, 320, 320, ""}},
      {"lines default to the records after the label",
       label_lines({"RECORD_BYTES = 100", "FILE_RECORDS = 50", "LABEL_RECORDS = 2",
                    "FILE_TYPE = IMAGE", "END"}),
       {48, 100, 8, 100, 200, ""}},
      {"LINES inside IMAGE_LINES hides a later LINES",
       label_lines({"RECORD_BYTES = 100", "FILE_RECORDS = 50", "LABEL_RECORDS = 2",
                    "FILE_TYPE = IMAGE", "NOTE = IMAGE_LINES", "ROWS = 7", "LINES = 9", "END"}),
       {7, 100, 8, 100, 200, ""}},
      {"offsets of a big image beyond 32 bits",
       label_lines({"RECORD_BYTES = 200000", "FILE_RECORDS = 3100000", "^IMAGE = 3000000",
                    "OBJECT = IMAGE", "LINES = 100000", "LINE_SAMPLES = 100000", "SAMPLE_BITS = 16",
                    "END_OBJECT", "END"}),
       {100000, 100000, 16, 200000, std::int64_t{2999999} * 200000, ""}},
      {"older labels name the image file by IMAGE_POINTER",
       label_lines({"RECORD_BYTES = 100", "FILE_TYPE = IMAGE", "HEADER_RECORDS = 2",
                    "IMAGE_LINES = 3", "IMAGE_POINTER = 'OLD.IMG'", "END"}),
       {3, 100, 8, 100, 200, "OLD.IMG"}},
  };
  for (const KeywordCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new dialogue for each case, so that text shown by one case cannot count against the next.
    ScriptedDialogue dialogue;
    ImageDescriptor d = parse_text(c.label, dialogue);
    EXPECT_EQ(d.lines, c.want.lines);
    EXPECT_EQ(d.samples, c.want.samples);
    EXPECT_EQ(d.sample_bits, c.want.sample_bits);
    EXPECT_EQ(d.line_length, c.want.line_length);
    EXPECT_EQ(d.image_start, c.want.image_start);
    EXPECT_EQ(d.detached_image_file, c.want.detached);
    EXPECT_EQ(d.label_kind_flag, 1);
    // None of these labels leaves a choice open, so the parser has nothing to tell or ask the
    // user.
    EXPECT_TRUE(dialogue.shown.empty());
  }
}

TEST(KeywordLabel, ByteOrderAndSignFromSampleType) {
  struct Case {
    const char* type;
    bool start_msb;
    bool want_msb;
    bool want_unsigned;
  };
  // Each type that names an order starts from the opposite one, so the result must come from the
  // type and not from the starting state. IEEE_REAL is run from both states and must change
  // neither.
  const Case cases[]{
      {"MSB_INTEGER", false, true, false},
      {"SUN_INTEGER", false, true, false},
      {"UNSIGNED_INTEGER", false, true, true},
      {"INTEGER", false, true, false},
      {"MSB_UNSIGNED_INTEGER", false, true, true},
      {"VAX_INTEGER", true, false, false},
      {"LSB_INTEGER", true, false, false},
      {"PC_UNSIGNED_INTEGER", true, false, true},
      {"LSB_UNSIGNED_INTEGER", true, false, true},
      {"IEEE_REAL", false, false, false},
      {"IEEE_REAL", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // A column list beginning with WAVELENGTH sets the high byte first; a plain X leaves the low
    // byte first. This is how start_msb is brought about through the label itself.
    std::string column = c.start_msb ? "COLUMN_NAME = \"(WAVELENGTH,X)\"" : "COLUMN_NAME = X";
    std::string type_line = std::string("SAMPLE_TYPE = ") + c.type;
    ScriptedDialogue dialogue;
    ImageDescriptor d = parse_text(
        image_object("^IMAGE = 4",
                     {"LINES = 2", "LINE_SAMPLES = 400", "SAMPLE_BITS = 16", column, type_line}),
        dialogue);
    EXPECT_EQ(d.most_significant_first, c.want_msb);
    EXPECT_EQ(d.unsigned_samples, c.want_unsigned);
  }
}

// Real labels write the column list without quotes as often as with them.
TEST(KeywordLabel, SpectralColumnNamesWithOrWithoutQuotes) {
  struct Case {
    const char* column;
    bool spectral;
  };
  // The first name in the list decides: WAVELENGTH or POSITION there makes the table spectral,
  // with or without quotes and brackets in either order. WAVELENGTH in second place, or FLUX
  // alone, does not.
  for (const Case& c : {Case{"(WAVELENGTH, FLUX)", true}, Case{"(\"WAVELENGTH\", \"FLUX\")", true},
                        Case{"\"(WAVELENGTH,FLUX)\"", true}, Case{"(POSITION,RADIANCE)", true},
                        Case{"(FLUX, WAVELENGTH)", false}, Case{"FLUX", false}}) {
    SCOPED_TRACE(c.column);
    ScriptedDialogue dialogue;
    ImageDescriptor d = parse_text(
        image_object("^IMAGE = 4", {"LINES = 2", "LINE_SAMPLES = 400", "SAMPLE_BITS = 16",
                                    std::string("COLUMN_NAME = ") + c.column}),
        dialogue);
    // The flag works the other way round from what one might expect: 0 stands for a spectral
    // table, 1 for none.
    EXPECT_EQ(d.spectral_table_flag, c.spectral ? 0 : 1);
    // There is no SAMPLE_TYPE in these labels, so the byte order comes from the column list alone.
    EXPECT_EQ(d.most_significant_first, c.spectral);
  }
}

TEST(KeywordLabel, TablesAreNotImageObjects) {
  ScriptedDialogue dialogue;
  // Neither TABLE nor IMAGE_TABLE may count as an image, although the second contains the word.
  // That leaves one candidate, so no question is asked.
  ImageDescriptor d =
      parse_text(label_lines({"RECORD_BYTES = 100", "FILE_RECORDS = 20", "^TABLE = 2", "^IMAGE = 5",
                              "OBJECT = TABLE", "ROWS = 3", "END_OBJECT = TABLE",
                              "OBJECT = IMAGE_TABLE", "END_OBJECT", "OBJECT = IMAGE", "LINES = 10",
                              "LINE_SAMPLES = 100", "END_OBJECT = IMAGE", "END"}),
                 dialogue);
  EXPECT_TRUE(dialogue.prompts.empty());
  EXPECT_EQ(d.object_key, "^IMAGE");
  // Record 5 of 100 bytes gives (5 - 1) * 100 = 400. Following ^TABLE = 2 by mistake would give
  // 100.
  EXPECT_EQ(d.image_start, 400);
  EXPECT_EQ(d.lines, 10);
}

// The two objects differ in pointer, size and sample width, so a descriptor that mixes values from
// both is noticed. Their images start at (3 - 1) * 100 = 200 and (20 - 1) * 100 = 1900.
std::string two_images() {
  return label_lines({"RECORD_BYTES = 100", "FILE_RECORDS = 100", "^BROWSE_IMAGE = 3",
                      "^IMAGE = 20", "OBJECT = BROWSE_IMAGE", "  LINES = 10", "  LINE_SAMPLES = 10",
                      "  SAMPLE_BITS = 8", "END_OBJECT = BROWSE_IMAGE", "OBJECT = IMAGE",
                      "  LINES = 50", "  LINE_SAMPLES = 50", "  SAMPLE_BITS = 16",
                      "END_OBJECT = IMAGE", "END"});
}

TEST(KeywordLabel, SelectionAmongImageObjects) {
  struct Case {
    std::deque<std::string> answers;
    std::string key;
    std::int32_t lines;
    std::int32_t bits;
    std::int64_t start;
    std::size_t prompts;
  };
  // The answers "x" and "?" are no numbers and lead to another prompt, so the last case needs
  // three. A number outside the list is not asked again but takes the first object, while an empty
  // answer takes the last.
  const std::vector<Case> cases{
      {{"2"}, "^IMAGE", 50, 16, 1900, 1},
      {{"1"}, "^BROWSE_IMAGE", 10, 8, 200, 1},
      {{""}, "^IMAGE", 50, 16, 1900, 1},        // Enter takes the last
      {{"9"}, "^BROWSE_IMAGE", 10, 8, 200, 1},  // out of range takes the first
      {{"x", "?", "2"}, "^IMAGE", 50, 16, 1900, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + " after " + std::to_string(c.prompts) + " prompts");
    ScriptedDialogue dialogue(c.answers);
    ImageDescriptor d = parse_text(two_images(), dialogue);
    // The whole list is compared, so the heading and the choices must appear once, even when the
    // prompt is repeated.
    EXPECT_EQ(dialogue.shown, (std::vector<std::string>{"More than one image object in file.",
                                                        "  1. BROWSE_IMAGE", "  2. IMAGE"}));
    // Must stop the test on a mismatch, because the next line reads the first prompt.
    ASSERT_EQ(dialogue.prompts.size(), c.prompts);
    EXPECT_EQ(dialogue.prompts[0], "Select the image to be displayed: ");
    EXPECT_EQ(d.object_key, c.key);
    EXPECT_EQ(d.lines, c.lines);
    EXPECT_EQ(d.sample_bits, c.bits);
    EXPECT_EQ(d.image_start, c.start);
  }
}

TEST(KeywordLabel, ObjectWithoutItsOwnPointerUsesTheGenericOne) {
  ScriptedDialogue dialogue;
  // MAP_IMAGE has no ^MAP_IMAGE line, so the parser falls back to ^IMAGE; record 6 gives 5 * 100 =
  // 500.
  ImageDescriptor d = parse_text(
      label_lines({"RECORD_BYTES = 100", "FILE_RECORDS = 20", "^IMAGE = 6", "OBJECT = MAP_IMAGE",
                   "LINES = 4", "LINE_SAMPLES = 100", "END_OBJECT", "END"}),
      dialogue);
  EXPECT_EQ(d.object_key, "^IMAGE");
  EXPECT_EQ(d.image_start, 500);
}

TEST(KeywordLabel, UndecodableCompressedImageNamesItsEncoding) {
  struct Case {
    std::string_view encoding_line;
    std::string reason;
  };
  // The empty encoding line becomes a blank line in the label, which stands for a label that
  // leaves the keyword out.
  const Case cases[] = {
      {"ENCODING_TYPE = DCT_DECOMPRESSED", "Its encoding, DCT_DECOMPRESSED, is not supported."},
      {"", "The label does not name its encoding, so it cannot be read."},
  };
  for (const Case& c : cases) {
    ScriptedDialogue dialogue;
    ImageDescriptor before;
    // Set beforehand to show that the parser starts from the descriptor it is given: a field this
    // label does not supply keeps its earlier value.
    before.detached_image_file = "KEPT.IMG";
    ImageDescriptor d = testing::parse_file(
        testing::bytes_of(label_lines({"RECORD_TYPE = VARIABLE_LENGTH", "OBJECT = IMAGE",
                                       c.encoding_line, "END_OBJECT", "END"})),
        dialogue, before);
    // The reason is the third line shown, after the heading and a line with a single blank.
    EXPECT_EQ(dialogue.shown,
              (std::vector<std::string>{"This is a compressed image.", " ", c.reason}));
    EXPECT_TRUE(d.compressed);
    EXPECT_FALSE(d.coded.present);
    // No line length is derived for an image that cannot be decoded; the sample width is still
    // reported as 8.
    EXPECT_EQ(d.line_length, 0);
    EXPECT_EQ(d.sample_bits, 8);
    EXPECT_EQ(d.detached_image_file, "KEPT.IMG");
  }
}

TEST(KeywordLabel, VariableLengthRecordsBecomeLines) {
  // Three different opening lines, each of which must lead to the records being unpacked into
  // ordinary text lines before the keywords are searched.
  for (const char* mark : {"CCSD3ZF0000100000001NJPL3IF0PDS200000001 = SFDU_LABEL", "KWEN LABEL",
                           "NJPL1I00PDS100000000 = SFDU_LABEL"}) {
    SCOPED_TRACE(mark);
    std::string file = testing::variable_records(
        {mark, "RECORD_TYPE = FIXED_LENGTH", "RECORD_BYTES = 836", "FILE_RECORDS = 806",
         "LABEL_RECORDS = 3", "^IMAGE = 4", "OBJECT = IMAGE", "LINES = 800", "LINE_SAMPLES = 800",
         "SAMPLE_BITS = 8", "LINE_SUFFIX_BYTES = 36", "END_OBJECT", "END"});
    file += std::string(3000, 'x');  // image bytes after the label are not walked as records
    ScriptedDialogue dialogue;
    ImageDescriptor d = testing::parse_file(testing::bytes_of(file), dialogue);
    EXPECT_EQ(d.lines, 800);
    EXPECT_EQ(d.samples, 800);
    EXPECT_EQ(d.line_length, 836);
    // The start counts in the 836-byte records the label declares, not in the variable-length
    // records that hold the label: 3 * 836 = 2508. The line length agrees with it, 800 samples and
    // 36 suffix bytes.
    EXPECT_EQ(d.image_start, 3 * 836);
  }
}

TEST(KeywordLabel, VariableLengthLabelEndsWithItsEndRecord) {
  std::string file = testing::variable_records({"NJPL1I00PDS100000000 = SFDU_LABEL",
                                                "RECORD_TYPE = FIXED_LENGTH", "END"}) +
                     std::string(9000, 'x');
  // The file must be at least kLabelBlockBytes long for this range to be valid; the 9000 filler
  // bytes after the label see to that.
  std::vector<std::uint8_t> block(file.begin(), file.begin() + kLabelBlockBytes);
  // Rewrites the block in place. The parser's search then works on the changed text, which is also
  // in upper case.
  normalise_label_block(block);
  // The END line ends before the bytes after it, so the label is not read on.
  std::string text(block.begin(), block.end());
  // The filler was written as 'x' and is looked for as 'X'. A line end between END and the filler
  // keeps the two from running together into one word, which would hide the end of the label.
  EXPECT_NE(text.find("\n\rEND \nXXX"), std::string::npos);
}

TEST(KeywordLabel, LongLabelIsReadOnToItsEndLine) {
  // The geometry keywords are placed behind 12000 bytes of filler, so a parser that stops too
  // early misses LINES, SAMPLE_TYPE and SAMPLE_BITS.
  std::string text = label_lines({"RECORD_BYTES = 4096", "FILE_RECORDS = 8", "LABEL_RECORDS = 4",
                                  "^IMAGE = 5", "OBJECT = IMAGE"});
  while (text.size() < 12000) text += "  NOTE = \"FILLER TEXT OF A LONG LABEL\"\r\n";
  text += label_lines({"  LINES = 3", "  LINE_SAMPLES = 4096", "  SAMPLE_TYPE = MSB_INTEGER",
                       "  SAMPLE_BITS = 8", "END_OBJECT = IMAGE", "END"});
  // Pads the label to its 4 declared records before the misleading text is added, so that text
  // lands on the first image byte, 16384, and the file ends after the 8 records it declares.
  text.resize(4 * 4096, ' ');
  text += "SAMPLE_BITS = 16  ";  // image bytes after the label are not searched
  text.resize(8 * 4096, 'z');
  ScriptedDialogue dialogue;
  ImageDescriptor d = parse_text(text, dialogue);
  EXPECT_EQ(d.lines, 3);
  EXPECT_EQ(d.samples, 4096);
  // A 16 here would mean that the search ran past END into the image bytes.
  EXPECT_EQ(d.sample_bits, 8);
  EXPECT_TRUE(d.most_significant_first);
  EXPECT_EQ(d.image_start, 4 * 4096);
}

TEST(KeywordLabel, AbsurdValuesAreCopiedNotTrusted) {
  struct Case {
    const char* name;
    std::string label;
  };
  const std::vector<Case> cases{
      {"negative lines, odd bits",
       image_object("^IMAGE = 4", {"LINES = -5", "LINE_SAMPLES = 100", "SAMPLE_BITS = 7"})},
      {"huge samples", image_object("^IMAGE = 4", {"LINES = 5", "LINE_SAMPLES = 999999999"})},
      {"zero sizes", label_lines({"RECORD_BYTES = 0", "IMAGE_RECORDS = 0", "FILE_TYPE = IMAGE",
                                  "LINE_SAMPLES = 0", "HEADER_RECORDS = 3", "END"})},
      {"numbers beyond 64 bits",
       label_lines({"RECORD_BYTES = 99999999999999999999999", "FILE_TYPE = IMAGE",
                    "^IMAGE = 99999999999999999999", "^IMAGE_HISTOGRAM = -99999999999999999999999",
                    "LINES = -2147483648", "END"})},
  };
  // The values make no sense as an image, yet the parser has to return normally and still
  // recognise the label. Refusing such sizes is left to the code that opens the image.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedDialogue dialogue;
    ImageDescriptor d = parse_text(c.label, dialogue);
    EXPECT_EQ(d.label_kind_flag, 1);
  }
  ScriptedDialogue dialogue;
  ImageDescriptor d = parse_text(cases[0].label, dialogue);
  EXPECT_EQ(d.lines, -5);
  EXPECT_EQ(d.sample_bits, 7);
  // Bits are rounded up to whole bytes: 7 * 100 = 700 bits are 87.5 bytes, and (700 - 1) / 8 + 1 =
  // 88.
  EXPECT_EQ(d.line_length, (7 * 100 - 1) / 8 + 1);
  d = parse_text(cases[1].label, dialogue);
  EXPECT_EQ(d.samples, 999999999);
  EXPECT_EQ(d.sample_bits, 1);  // 800 record bytes cannot hold a byte per sample
  // At one bit each, 999999999 samples take 124999999.875 bytes, rounded up to 125000000.
  EXPECT_EQ(d.line_length, 125000000);
}

TEST(KeywordLabel, DerivedSourceFiles) {
  ScriptedDialogue dialogue;
  ImageDescriptor d =
      parse_text(label_lines({"FILE_TYPE = IMAGE", "DATA_SET_ID = \"TK1/TK2-M-VIS-5-MAP-V1.0\"",
                              "IMAGE_ID = ABCDEFGH", "END"}),
                 dialogue);
  EXPECT_EQ(d.source_file, "\\AICDEXXX\\AICDEFGH.IMG");
  EXPECT_EQ(d.sampling_factor, 4);

  // With this spacecraft name the parser exchanges lines and samples, so 1024 by 896 comes back as
  // 896 by 1024.
  std::string exchanged = label_lines({"FILE_TYPE = IMAGE", "SPACECRAFT_NAME = SELUNDAR_1",
                                       "LINES = 1024", "LINE_SAMPLES = 896", "END"});
  d = parse_text(exchanged, dialogue);
  EXPECT_EQ(d.lines, 896);
  EXPECT_EQ(d.samples, 1024);
  // The same label with derived_geometry off must keep the numbers as written. The empty third
  // argument gives a fresh descriptor, so nothing carries over from the parse before.
  d = testing::parse_file(testing::bytes_of(exchanged), dialogue, {},
                          LabelOptions{.derived_geometry = false});
  EXPECT_EQ(d.lines, 1024);
  EXPECT_EQ(d.samples, 896);
}

TEST(KeywordLabel, MetadataValues) {
  ScriptedDialogue dialogue;
  // Gathers keywords that do not affect where the image lies: pointers to other data, wavelengths
  // and map limits.
  ImageDescriptor d =
      parse_text(label_lines({"RECORD_BYTES = 256", "FILE_TYPE = IMAGE", "^IMAGE_HISTOGRAM = 3",
                              "^PALETTE = \"MARS.PAL\"", "COLUMN_NAME = \"(WAVELENGTH)\"",
                              "START_WAVELENGTH = 0.35", "WAVELENGTH_INTERVAL = 2.5E-3",
                              "WAVELENGTH_UNIT = micron", "MAXIMUM_LATITUDE = 12.5",
                              "MINIMUM_LONGITUDE = -170", "END"}),
                 dialogue);
  // Record 3 of 256 bytes starts at (3 - 1) * 256 = 512.
  EXPECT_EQ(d.histogram_offset, 512);
  // ^PALETTE gives a file name and no position, so the offset stays 0 and the name goes into its
  // own field.
  EXPECT_EQ(d.palette_offset, 0);
  EXPECT_EQ(d.palette_file, "MARS.PAL");
  EXPECT_EQ(d.spectral_table_flag, 0);
  EXPECT_TRUE(d.most_significant_first);
  EXPECT_FLOAT_EQ(d.start_wavelength, 0.35f);
  // Written with an exponent in the label, 2.5E-3. The float comparison allows for the rounding of
  // decimal fractions.
  EXPECT_FLOAT_EQ(d.wavelength_interval, 0.0025f);
  // Given in lower case in the label; text values come back in upper case.
  EXPECT_EQ(d.wavelength_unit, "MICRON");
  EXPECT_FLOAT_EQ(d.maximum_latitude, 12.5f);
  EXPECT_FLOAT_EQ(d.minimum_longitude, -170.0f);
}

}  // namespace
}  // namespace vx
