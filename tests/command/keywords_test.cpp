/*
 * Pins down how keywords and their values are read out of a command line. One scanner finds a key
 * and reports a status with its value, and the numeric, text and typed-text getters are checked
 * for the same statuses plus a default. A separate matcher turns the first word of a line into a
 * slot number in a list of four-character entries. The lines are mostly in capitals, and the
 * typed-text getter goes back to the original typing for its value.
 */
#include "command/keywords.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

using S = KeywordStatus;

struct ScanCase {
  const char* line;
  const char* key;
  S status;
  const char* value;
};

// The key must begin a word, and the search stops at its first occurrence: LO sits inside DNLOW,
// so the later LO=7 is never reached and the result is absent. The rest of the keyword is skipped,
// so DNL reads the 5 of DNLOW=5. A tab may come before a key, but it does not separate a key from
// its value.
TEST(Keywords, ScannerFindsOnlyTheFirstOccurrenceAtAWordStart) {
  const ScanCase cases[] = {
      {"SET DNLOW=5 LO=7", "LO", S::kAbsent, ""},
      {"SET DNLOW=5 LO=7", "DNL", S::kValue, "5"},
      {"FILE LO.IMG X", "LO", S::kValue, "X"},
      {"FILE LO.IMG", "LO", S::kNoValue, ""},
      {"BATCH RUN.CMD", "BAT", S::kValue, "RUN.CMD"},
      {"DISPLAY AUTO", "AUT", S::kNoValue, ""},
      {"DIS SUB=2", "SUB", S::kValue, "2"},
      {"DIS SUB 2", "SUB", S::kValue, "2"},
      {"DIS SUB = 2", "SUB", S::kValue, "2"},
      {"DIS SUB==2", "SUB", S::kValue, "2"},
      {"DIS SUBSAMPLE=3 ZOOM 2", "SUB", S::kValue, "3"},
      {"DIS SUB2", "SUB", S::kNoValue, ""},
      {"DIS SUB2 5", "SUB", S::kValue, "5"},
      {"CMD VAL=\"TWO WORDS\" X", "VAL", S::kValue, "TWO WORDS"},
      {"CMD VAL=\"OPEN QUOTE", "VAL", S::kValue, "OPEN QUOTE"},
      {"CMD VAL=\"\"", "VAL", S::kValue, ""},
      {"DIS\tSUB 4", "SUB", S::kValue, "4"},
      {"DIS SUB\t4", "SUB", S::kNoValue, ""},
      {"", "SUB", S::kAbsent, ""},
  };
  for (const auto& c : cases) {
    KeywordScan scan = scan_keyword(c.line, c.key);
    EXPECT_EQ(scan.status, c.status) << c.line << " / " << c.key;
    if (c.status == S::kValue) {
      EXPECT_EQ(scan.value, c.value) << c.line;
    }
  }
}

TEST(Keywords, NumericGettersConvertLikeFormattedInput) {
  EXPECT_EQ(get_integer("DIS SUB=2X", "SUB", 9).value, 2);
  auto bad = get_integer("DIS SUB=X", "SUB", 9);
  EXPECT_EQ(bad.value, 9);
  EXPECT_EQ(bad.status, S::kNoValue);
  // Empty quotes count as a value, so the status is kValue although the number falls back to the
  // default 9. Status and value must therefore be checked separately.
  auto empty_quotes = get_integer("DIS SUB=\"\"", "SUB", 9);
  EXPECT_EQ(empty_quotes.value, 9);
  EXPECT_EQ(empty_quotes.status, S::kValue);
  EXPECT_EQ(get_integer("DIS SUB=-7", "SUB", 9).value, -7);
  EXPECT_EQ(get_integer("DIS ZOOM 2", "SUB", 9).status, S::kAbsent);
  EXPECT_EQ(get_long("SET HI=65535", "HI", 0).value, 65535);
  EXPECT_EQ(get_long("SET HI=3000000", "HI", 0).value, 3000000);
  EXPECT_FLOAT_EQ(get_real("ROT ANG=12.5", "ANG", 0).value, 12.5f);
  EXPECT_EQ(get_real("ROT ANG=Q", "ANG", 1.0f).status, S::kNoValue);
}

TEST(Keywords, TextGetterGivesValueOrDefault) {
  EXPECT_EQ(get_text("DIS SUB=X", "SUB", "D").value, "X");
  EXPECT_EQ(get_text("SET BROWSE", "BRO", "D").value, "D");
  EXPECT_EQ(get_text("SET BROWSE", "BRO", "D").status, S::kNoValue);
  std::string long_value(400, 'A');
  // Text values are cut at 255 characters, so 400 letters come back shortened and not refused.
  EXPECT_EQ(get_text("SET BRO=" + long_value, "BRO", "").value.size(), 255u);
}

TEST(Keywords, PresentTestIgnoresValues) {
  EXPECT_TRUE(keyword_present("EXIT NOCLEAR", "NOC"));
  EXPECT_FALSE(keyword_present("EXIT XNOC", "NOC"));
  EXPECT_TRUE(keyword_present("NOC", "NOC"));
}

// Slots count from 1 in steps of four characters, and 0 means no match. CD is the sixth entry and
// its padding blanks need no counterpart, so CD\TMP gives 6, while DI is too short for DIS or DIR.
TEST(Keywords, WordListMatcherComparesFromTheEnd) {
  const char* list = "FIL DIS ERA EXI QUI CD  DIR >   ";
  struct Case {
    const char* line;
    int slot;
  } cases[] = {
      {"exit", 4}, {"EXITNOW", 4}, {"  Qui", 5}, {"EX", 0},   {"DI", 0},         {"CD\\TMP", 6},
      {">DIR", 8}, {"DIR", 7},     {"", 0},      {"    ", 0}, {"FILE X.IMG", 1}, {"DISPLAY", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(match_word(c.line, list), c.slot) << c.line;
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

TEST(Keywords, TypedTextKeepsTheCaseOfTheValue) {
  std::string typed = "log open MyLog.txt";
  EXPECT_EQ(get_typed_text(to_upper_ascii(typed), typed, "OPE", "X").value, "MyLog.txt");
  typed = "BATCH \"Run Me.cmd\"";
  EXPECT_EQ(get_typed_text(to_upper_ascii(typed), typed, "BAT", "X").value, "Run Me.cmd");
  // The key has nothing after it in either line, so the default is returned.
  EXPECT_EQ(get_typed_text("LOG OPEN", "log open", "OPE", "X").value, "X");
  // A line changed since it was typed (MENU put it there) gives the line's own value.
  EXPECT_EQ(get_typed_text("FILE A.IMG", "menu", "FIL", "X").value, "A.IMG");
}

}  // namespace
}  // namespace vx
