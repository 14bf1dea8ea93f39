/*
 * Checks how image headers become an ImageDescriptor, and how single keywords are looked up in
 * label text. The header tests build a file in memory, pass it to parse_file or parse_text with a
 * ScriptedDialogue that supplies answers and records messages, and compare the descriptor's
 * fields. Some start from a descriptor with values already set, to show which of them parsing
 * keeps and which it replaces. The lookup tests skip the parser and question LabelText directly.
 */
#include <gtest/gtest.h>

#include "imagefile/label_fixtures.h"
#include "imagefile/label_lookup.h"

namespace vx {
namespace {

using testing::parse_text;
using testing::ScriptedDialogue;

TEST(LblsizeHeader, Geometry) {
  struct Case {
    std::string header;
    std::int32_t lines, samples, bits;
    std::int64_t line_length, prefix, header_bytes;
    // INTFMT='HIGH' sets this for integers. For reals REALFMT wins: IEEE sets it even with
    // INTFMT='LOW', and RIEEE clears it even with INTFMT='HIGH'.
    bool msb;
  };
  // Without RECSIZE a line is NBB plus the samples' bytes: 20 + 100 * 2 = 220. The header is
  // LBLSIZE plus NLB such records: 800 + 2 * 220 = 1240. With three bands interleaved by line, the
  // step from one line of band 1 to the next is three records, 3 * 14 = 42, while the header grows
  // by one record only, to 514.
  std::vector<Case> cases{
      {"LBLSIZE=1024 FORMAT='BYTE' TYPE='IMAGE' NL=300 NS=400", 300, 400, 8, 400, 0, 1024, false},
      {"LBLSIZE=2048 FORMAT='HALF' TYPE='IMAGE' RECSIZE=1000 NL=20 NS=400", 20, 400, 16, 1000, 0,
       2048, false},
      {"LBLSIZE=800 FORMAT='HALF' TYPE='IMAGE' NL=10 NS=100 NBB=20 NLB=2 INTFMT='HIGH'", 10, 100,
       16, 220, 20, 800 + 2 * 220, true},
      {"LBLSIZE=800 FORMAT='BYTE' TYPE='IMAGE' RECSIZE=120 NL=10 NS=100 NBB=20 NLB=1", 10, 100, 8,
       120, 20, 920, false},
      {"LBLSIZE=500 FORMAT='FULL' TYPE='IMAGE' NL=3 NS=10", 3, 10, 32, 40, 0, 500, false},
      {"LBLSIZE=500 FORMAT='WORD' TYPE='IMAGE' NL=3 NS=10", 3, 10, 16, 20, 0, 500, false},
      {"LBLSIZE=500 FORMAT='LONG' TYPE='IMAGE' NL=3 NS=10 INTFMT='HIGH'", 3, 10, 32, 40, 0, 500,
       true},
      // Bands interleaved by line: band 1 of each line, the others skipped.
      {"LBLSIZE=500 FORMAT='BYTE' TYPE='IMAGE' RECSIZE=14 ORG='BIL' NL=3 NS=10 NB=3 NBB=4 NLB=1", 3,
       10, 8, 42, 4, 514, false},
      {"LBLSIZE=500 FORMAT='BYTE' TYPE='IMAGE' RECSIZE=10 ORG='BSQ' NL=3 NS=10 NB=3", 3, 10, 8, 10,
       0, 500, false},
      {"LBLSIZE=500 FORMAT='BYTE' TYPE='IMAGE' RECSIZE=14 ORG='BIL' NL=3 NS=10 NBB=4", 3, 10, 8, 14,
       4, 500, false},
      // Reals follow the integer order unless REALFMT names one.
      {"LBLSIZE=500 FORMAT='REAL' TYPE='IMAGE' RECSIZE=40 NL=3 NS=10", 3, 10, 32, 40, 0, 500,
       false},
      {"LBLSIZE=500 FORMAT='DOUB' TYPE='IMAGE' NL=3 NS=10 INTFMT='LOW' REALFMT='IEEE'", 3, 10, 64,
       80, 0, 500, true},
      {"LBLSIZE=500 FORMAT='REAL' TYPE='IMAGE' NL=3 NS=10 INTFMT='HIGH' REALFMT='RIEEE'", 3, 10, 32,
       40, 0, 500, false},
  };
  // A header longer than the first block is read whole.
  std::string long_header = "LBLSIZE=10000 TYPE='IMAGE' NL=3 NS=10";
  long_header.resize(9000, ' ');
  cases.push_back({long_header + "FORMAT='HALF'", 3, 10, 16, 20, 0, 10000, false});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header.substr(0, 100));
    ScriptedDialogue dialogue;
    ImageDescriptor before;
    // An arbitrary mark: this kind of header must leave the flag as it was, whereas a FITS header
    // sets it to 0.
    before.label_kind_flag = 7;
    ImageDescriptor d = testing::parse_file(testing::bytes_of(c.header), dialogue, before);
    EXPECT_EQ(d.lines, c.lines);
    EXPECT_EQ(d.samples, c.samples);
    EXPECT_EQ(d.sample_bits, c.bits);
    EXPECT_EQ(d.line_length, c.line_length);
    EXPECT_EQ(d.prefix_bytes, c.prefix);
    EXPECT_EQ(d.header_bytes, c.header_bytes);
    EXPECT_EQ(d.image_start, 0);
    EXPECT_EQ(d.most_significant_first, c.msb);
    EXPECT_EQ(d.label_kind_flag, 7);
  }
}

std::string fits_cards(std::initializer_list<std::string_view> cards, std::size_t card_count) {
  std::string text;
  for (std::string_view card : cards) {
    std::string padded(card);
    // FITS cards have no separators and are found by position, so each must fill exactly 80 bytes.
    padded.resize(80, ' ');
    text += padded;
  }
  // A count of 0 asks for the bare cards, with neither filler nor an END card.
  if (card_count == 0) return text;
  while (text.size() < (card_count - 1) * 80) text += std::string("COMMENT").append(73, ' ');
  // The count includes END but is only a minimum: given six cards and a count of 5, no filler is
  // added and END becomes the seventh.
  text += std::string("END").append(77, ' ');
  return text;
}

TEST(FitsHeader, HeaderBytesCountCardsToEnd) {
  struct Case {
    std::size_t cards;
    std::int64_t header_bytes;
  };
  // Headers take whole blocks of 2880 bytes, which hold 36 cards. With 36 cards END just fits, the
  // 37th opens a second block, and a short header still takes a full one.
  for (Case c : {Case{36, 2880}, Case{37, 5760}, Case{5, 2880}}) {
    SCOPED_TRACE(c.cards);
    // ENDTIME begins with the letters of END but must not end the header; the cards after it still
    // count.
    std::string file =
        fits_cards({"SIMPLE  =                    T", "BITPIX  =                    8",
                    "NAXIS   =                    2", "NAXIS1  =                  100",
                    "NAXIS2  =                   50", "ENDTIME = '12:00:00'"},
                   c.cards);
    // The 5000 bytes past the header are exactly the image: 50 lines of 100 one-byte samples.
    file.resize(static_cast<std::size_t>(c.header_bytes) + 5000,
                'e');  // data may hold "END" anywhere
    ScriptedDialogue dialogue;
    ImageDescriptor before;
    // Set to something other than 0, so that the check below shows parsing a FITS header clears
    // it.
    before.label_kind_flag = 1;
    ImageDescriptor d = testing::parse_file(testing::bytes_of(file), dialogue, before);
    EXPECT_EQ(d.header_bytes, c.header_bytes);
    EXPECT_EQ(d.lines, 50);
    EXPECT_EQ(d.samples, 100);
    EXPECT_EQ(d.sample_bits, 8);
    EXPECT_EQ(d.line_length, 100);
    EXPECT_TRUE(d.most_significant_first);
    EXPECT_EQ(d.label_kind_flag, 0);
  }
}

TEST(FitsHeader, NoEndCardMeansTheWholeFileIsHeader) {
  std::string file = fits_cards({"SIMPLE  =                    T", "NAXIS   =                    1",
                                 "NAXIS1  =                   10"},
                                0);
  // 7000 bytes reach into a third block, so the header is rounded up to 3 * 2880 = 8640, more than
  // the file holds. A single axis counts as one line, and without BITPIX the samples have 16 bits,
  // giving lines of 10 * 2 = 20 bytes.
  file.resize(7000, ' ');
  ScriptedDialogue dialogue;
  ImageDescriptor d = parse_text(file, dialogue);
  EXPECT_EQ(d.header_bytes, 8640);
  EXPECT_EQ(d.lines, 1);
  EXPECT_EQ(d.sample_bits, 16);
  EXPECT_EQ(d.line_length, 20);
}

// A header of these cards padded to whole 2880-byte blocks, then data bytes
// padded the same way.
std::string fits_unit(std::initializer_list<std::string_view> cards, std::size_t data_bytes) {
  std::string unit = fits_cards(cards, 0) + std::string("END").append(77, ' ');
  // Rounds up to whole blocks and leaves exact multiples alone: eight cards, or 640 bytes, become
  // 2880.
  unit.resize((unit.size() + 2879) / 2880 * 2880, ' ');
  // 70 data bytes become one block and 30000 become 11, or 31680 bytes; 0 adds nothing, so the
  // next unit follows the header directly.
  unit.append((data_bytes + 2879) / 2880 * 2880, '\x7f');
  return unit;
}

TEST(FitsHeader, CubesExtraAxesAndImageExtensions) {
  // NAXIS = 0 means that no data follow, so whatever is joined to this string starts at byte 2880.
  const std::string empty_primary = fits_unit({"SIMPLE  = T", "BITPIX  = 8", "NAXIS   = 0"}, 0);
  const std::string image_extension =
      fits_unit({"XTENSION= 'IMAGE   '           / picture", "BITPIX  = 16", "NAXIS   = 2",
                 "NAXIS1  = 7", "NAXIS2  = 5", "PCOUNT  = 0", "GCOUNT  = 1"},
                70);
  // 10 rows of 3000 bytes: data of 30000 bytes, 11 blocks.
  const std::string table =
      fits_unit({"XTENSION= 'BINTABLE'", "BITPIX  = 8", "NAXIS   = 2", "NAXIS1  = 3000",
                 "NAXIS2  = 10", "PCOUNT  = 0", "GCOUNT  = 1", "TFIELDS = 1"},
                30000);
  struct Case {
    const char* what;
    std::string file;
    std::int32_t lines, samples, bits;
    std::int64_t planes, header_bytes;
  };
  // header_bytes counts everything ahead of the pixels, including units passed over: with the
  // table that is 2880 + 2880 + 31680 + 2880 = 40320. Extra axes are accepted when one gives the
  // planes or when they are all 1. Where no image is found, the descriptor has no lines or
  // samples, 16 bits, one plane and the size of the first header.
  const Case cases[] = {
      {"NAXIS3 = 1",
       fits_unit({"SIMPLE  = T", "BITPIX  = 8", "NAXIS   = 3", "NAXIS1  = 4", "NAXIS2  = 6",
                  "NAXIS3  = 1"},
                 24),
       6, 4, 8, 1, 2880},
      {"cube of 3 planes",
       fits_unit({"SIMPLE  = T", "BITPIX  = 16", "NAXIS   = 3", "NAXIS1  = 4", "NAXIS2  = 6",
                  "NAXIS3  = 3"},
                 144),
       6, 4, 16, 3, 2880},
      {"NAXIS 4 ending in ones",
       fits_unit({"SIMPLE  = T", "BITPIX  = 8", "NAXIS   = 4", "NAXIS1  = 4", "NAXIS2  = 6",
                  "NAXIS3  = 1", "NAXIS4  = 1"},
                 24),
       6, 4, 8, 1, 2880},
      {"empty primary, IMAGE extension", empty_primary + image_extension, 5, 7, 16, 1, 5760},
      {"BINTABLE passed over", empty_primary + table + image_extension, 5, 7, 16, 1,
       2880 + 2880 + 11 * 2880 + 2880},
      {"NAXIS4 of 2",
       fits_unit({"SIMPLE  = T", "BITPIX  = 8", "NAXIS   = 4", "NAXIS1  = 4", "NAXIS2  = 6",
                  "NAXIS3  = 1", "NAXIS4  = 2"},
                 48),
       0, 0, 16, 1, 2880},
      {"empty primary alone", empty_primary, 0, 0, 16, 1, 2880},
      {"only a table", empty_primary + table, 0, 0, 16, 1, 2880},
      // The table claims more data than the file holds: no image behind it.
      {"table cut short", empty_primary + table.substr(0, 2880 + 5000), 0, 0, 16, 1, 2880},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedDialogue dialogue;
    ImageDescriptor d = testing::parse_file(testing::bytes_of(c.file), dialogue);
    EXPECT_EQ(d.lines, c.lines);
    EXPECT_EQ(d.samples, c.samples);
    EXPECT_EQ(d.sample_bits, c.bits);
    EXPECT_EQ(d.planes, c.planes);
    EXPECT_EQ(d.header_bytes, c.header_bytes);
    EXPECT_EQ(d.label_kind_flag, 0);
    // A file without a usable image must give exactly this one message, and a good one none at
    // all.
    if (c.lines == 0)
      EXPECT_EQ(dialogue.errors, std::vector<std::string>{"No lines in image, or too many axes."});
    else
      EXPECT_TRUE(dialogue.errors.empty());
  }
}

// Cards after the first 8192 bytes count as much as the first ones.
TEST(FitsHeader, CardsLateInALongHeader) {
  std::vector<std::string_view> cards{"SIMPLE  = T", "BITPIX  = 16", "NAXIS   = 2", "NAXIS1  = 4",
                                      "NAXIS2  = 4"};
  std::string header;
  // Padding by the difference needs cards of at most 80 characters; a longer one would make the
  // count wrap around.
  for (std::string_view card : cards) header += std::string(card).append(80 - card.size(), ' ');
  while (header.size() < 124 * 80) header += std::string("COMMENT filler").append(66, ' ');
  // The filler ends at 124 * 80 = 9920, so BZERO starts there. Text and padding add up to 80 in
  // each of these cards, which keeps those behind them on the card grid.
  header += std::string("BZERO   = 32768").append(65, ' ');
  header += std::string("BLANK   = -32768").append(64, ' ');
  header += std::string("END").append(77, ' ');
  // END finishes at byte 10160, in the fourth block, so the header takes 4 * 2880 = 11520 bytes.
  header.resize(4 * 2880, ' ');
  ScriptedDialogue dialogue;
  ImageDescriptor d =
      testing::parse_file(testing::bytes_of(header + std::string(32, '\0')), dialogue);
  EXPECT_TRUE(d.fits_zero_offset);
  EXPECT_EQ(d.blank_value, std::optional<std::int64_t>{-32768});
  EXPECT_EQ(d.header_bytes, 4 * 2880);
}

TEST(FitsHeader, UnsignedSixteenBitOffset) {
  struct Case {
    const char* bitpix;
    const char* bzero;
    bool offset;
  };
  // The offset counts only when it is half the range of the sample size: 32768 for 16 bits,
  // 2147483648 for 32. The same number with another BITPIX does not, and BZERO is compared as a
  // number, so 3.2768E4 equals 32768.
  for (Case c :
       {Case{"16", "32768", true}, Case{"16", "3.2768E4", true}, Case{"16", "0", false},
        Case{"32", "32768", false}, Case{"32", "2147483648", true}, Case{"8", "32768", false}}) {
    SCOPED_TRACE(std::string(c.bitpix) + " " + c.bzero);
    ScriptedDialogue dialogue;
    // The cards joined with + are temporary strings seen through string_views. They live until the
    // end of this statement, so the call to fits_cards has to stay inside it.
    ImageDescriptor d =
        parse_text(fits_cards({"SIMPLE  = T", std::string("BITPIX  = ") + c.bitpix, "NAXIS   = 2",
                               "NAXIS1  = 4", "NAXIS2  = 4", "BSCALE  = 1.0",
                               std::string("BZERO   = ") + c.bzero},
                              9),
                   dialogue);
    EXPECT_EQ(d.fits_zero_offset, c.offset);
    // The two fields go together: the offset is what makes the stored signed integers stand for
    // unsigned samples.
    EXPECT_EQ(d.unsigned_samples, c.offset);
  }
}

TEST(ManualGeometry, AnswersFillTheFieldsThatConvert) {
  // One answer for each prompt, in order. The third is not a number, so the bits become 8 rather
  // than the 16 set beforehand, and a line takes 200 * 1 bytes.
  ScriptedDialogue dialogue({"100", "200", "lots", "512"});
  ImageDescriptor before;
  before.sample_bits = 16;
  // Bytes of 0xFF match no kind of label, so the parser has to ask for the geometry.
  ImageDescriptor d = testing::parse_file(std::vector<std::uint8_t>(300, 0xFF), dialogue, before);
  EXPECT_EQ(dialogue.shown, std::vector<std::string>{"Image file does not have a proper label."});
  EXPECT_EQ(dialogue.prompts, (std::vector<std::string>{
                                  "Input number of lines : ", "Input number of samples : ",
                                  "Input bits per pixel : ", "Input number of header bytes : "}));
  EXPECT_EQ(dialogue.finished, 1);
  EXPECT_EQ(d.lines, 100);
  EXPECT_EQ(d.samples, 200);
  EXPECT_EQ(d.sample_bits, 8);
  EXPECT_EQ(d.header_bytes, 512);
  EXPECT_EQ(d.line_length, 200);

  // With no answers the lines and samples keep the values of the descriptor passed in, but the
  // header bytes go back from 99 to 0.
  ScriptedDialogue unanswered;
  d.header_bytes = 99;
  d = testing::parse_file(testing::bytes_of("plain text"), unanswered, d);
  EXPECT_EQ(d.lines, 100);
  EXPECT_EQ(d.samples, 200);
  EXPECT_EQ(d.header_bytes, 0);
}

TEST(LabelLookup, StatusAndValue) {
  struct Case {
    std::string text;
    std::string key;
    // -1 when the key is absent and 0 when it turns up without a value that can be used. Otherwise
    // it is 1 plus the number that follows a file name, so ("A.IMG":5) gives 6 and a name alone
    // gives 1.
    int status;
    std::string value;
    bool in_bytes;
  };
  // A key that first turns up at the end of a longer name gives 0, even if a line of its own
  // follows. An unquoted value keeps its commas, as in 12,X. A quoted one ends at the next quote,
  // so 'IT''S' gives IT, or at the end of the text if there is none.
  const std::vector<Case> cases{
      {"LINES = 12\r\n", "LINES", 1, "12", false},
      {"A=1 LINES=12,X\r\n", "LINES", 1, "12,X", false},
      {"IMAGE_LINES = 5\r\nLINES = 7\r\n", "LINES", 0, "", false},
      {"LINES = 7\r\n", "ROWS", -1, "", false},
      {"LINES", "LINES", 0, "", false},
      {"N = 'IT''S'\r\n", "N", 1, "IT", false},
      {"^IMAGE = (\"A.IMG\":5)\r\n", "^IMAGE", 6, "A.IMG", false},
      {"^IMAGE = (\"A.IMG\",0)\r\n", "^IMAGE", 1, "A.IMG", false},
      {"^IMAGE = (\"A.IMG\", 17 <BYTES>)\r\n", "^IMAGE", 18, "A.IMG", true},
      {"^IMAGE = 17<BYTES>\r\n", "^IMAGE", 1, "17<BYTES>", true},
      {"NAME = \"UNCLOSED", "NAME", 1, "UNCLOSED", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::uint8_t> block(c.text.begin(), c.text.end());
    // The zero byte goes on before LabelText is built, so the text it is given ends in one.
    block.push_back(0);
    LabelText label(block);
    LabelValue found = label.lookup(c.key);
    EXPECT_EQ(found.status, c.status);
    EXPECT_EQ(found.value, c.value);
    EXPECT_EQ(found.in_bytes, c.in_bytes);
  }
}

TEST(LabelLookup, TypedGetters) {
  std::string text =
      "N = 12\r\nQ = \"7\"\r\nR = (\"F.DAT\",3)\r\nX = 2.5E1\r\nS = mixed\r\nB = 1x\r\n";
  std::vector<std::uint8_t> block(text.begin(), text.end());
  block.push_back(0);
  LabelText label(block);
  EXPECT_EQ(label.integer("N", 9).value, 12);
  // A quoted number is text and not an integer: the default comes back, and status 0 tells it from
  // a value that was read.
  LabelField<std::int32_t> quoted = label.integer("Q", 9);
  EXPECT_EQ(quoted.value, 9);
  EXPECT_EQ(quoted.status, 0);
  // The value is a file name, so the number falls back to the default, yet the status still
  // carries the record: 1 + 3 = 4. That the default is also 4 is chance.
  LabelField<std::int64_t> with_record = label.long_integer("R", 4);
  EXPECT_EQ(with_record.value, 4);
  EXPECT_EQ(with_record.status, 4);
  EXPECT_FLOAT_EQ(label.real("X", 0.0f).value, 25.0f);
  EXPECT_EQ(label.real("S", 1.5f).value, 1.5f);
  // Unquoted text comes back in capitals.
  EXPECT_EQ(label.string("S", "").value, "MIXED");
  EXPECT_EQ(label.string("ABSENT", "keep").value, "keep");
  // Conversion stops at the first character that is not a digit, so 1x gives 1 and not the
  // default.
  EXPECT_EQ(label.integer("B", 0).value, 1);
}

}  // namespace
}  // namespace vx
