/*
 * Checks the two basic steps of reading a text file by lines: recognising the END line of a label,
 * and reading a line under a length limit.
 */
#include "command/text_lines.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

// Case does not matter, but END must start the line. A blank or tab after it ends the word, and
// the four-character ENDX still counts, while ENDING and END_OBJECT do not.
TEST(TextLines, EndLineOfALabel) {
  struct Case {
    const char* text;
    bool line_end;
    bool is_end;
  } cases[] = {
      {"END", true, true},   {"end", true, true},         {"END ", true, true},
      {"END\r", true, true}, {"END", false, true},        {"END = X", true, true},
      {"ENDX", true, true},  {"END_OBJECT", true, false}, {"ENDING", true, false},
      {"EN", true, false},   {" END", true, false},       {"END\tX", true, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(is_label_end_line({c.text, c.line_end}), c.is_end) << '"' << c.text << '"';
}

TEST(TextLines, LongLinesAreCutOrSplit) {
  std::FILE* raw = std::tmpfile();
  ASSERT_NE(raw, nullptr);
  OwnedFile file(raw);
  std::fputs("ABCDEFGH\nXY", raw);
  std::rewind(raw);
  // With true the rest of a long line is thrown away: FGH is lost and the next read starts at XY.
  auto cut = read_text_line(raw, 5, true);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->text, "ABCDE");
  EXPECT_TRUE(cut->line_end);
  auto last = read_text_line(raw, 5, true);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->text, "XY");
  EXPECT_FALSE(last->line_end);
  EXPECT_FALSE(read_text_line(raw, 5, true));

  // Besides going back to the start, rewind clears the end-of-file mark left by the reads above.
  std::rewind(raw);
  EXPECT_EQ(read_text_line(raw, 5, false)->text, "ABCDE");
  auto rest = read_text_line(raw, 5, false);
  EXPECT_EQ(rest->text, "FGH");
  EXPECT_TRUE(rest->line_end);
}

}  // namespace
}  // namespace vx
