/*
 * Checks what HELP writes and where it pauses, on displays of different heights. Each request runs
 * in a session of its own, with keys queued for the pauses, and the messages recorded by the host
 * are the text that is compared. Further tests go through the command table and the topics
 * themselves, to see that pages end on the row grid and lines fit the width.
 */
#include "command/help_command.h"

#include <gtest/gtest.h>

#include "display/text_drawing.h"
#include "support/command_session.h"

namespace vx {
namespace {

using testing::CommandSession;

// The lines HELP wrote, with each pause shown as "||".
std::vector<std::string> help_lines(int display_type, const std::string& line) {
  CommandSession session(display_type);
  // The keys must be there before the command runs, because each pause takes one; ten are more
  // than the pages here need.
  session.host.type("          ");  // keys for the pauses
  execute_command_line(session.program, line);
  std::vector<std::string> out;
  for (const auto& m : session.host.messages)
    out.push_back(m == "Press any key to continue>>" ? "||" : m);
  return out;
}

// The line written just before each pause.
std::vector<std::string> lines_before_pauses(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  // Twelve characters are enough to tell the command at the start of a summary line, so the
  // expected names are padded to that length.
  for (std::size_t i = 1; i < lines.size(); ++i)
    if (lines[i] == "||") out.push_back(lines[i - 1].substr(0, 12));
  return out;
}

TEST(Help, SummaryPausesForEachScreenHeight) {
  struct Case {
    int type;
    std::vector<std::string> before;
  } cases[] = {
      {testing::kVga320, {"HIStogram   ", "SLAnt       "}},
      {testing::kEga, {"PERspective "}},
      {testing::kVga, {"SLAnt       "}},
  };
  for (const auto& c : cases) {
    auto lines = help_lines(c.type, "HELP");
    EXPECT_EQ(lines_before_pauses(lines), c.before) << c.type;
    EXPECT_EQ(lines.front(), "The following commands are available :");
    EXPECT_EQ(lines.back(), "Type 'HELP command' for help on a particular command.");
  }
}

TEST(Help, SetTopicPausesForEachScreenHeight) {
  struct Case {
    int type;
    std::size_t pauses;
  } cases[] = {{testing::kVga320, 2}, {testing::kEga, 1}, {testing::kVga, 0}};
  for (const auto& c : cases) {
    auto lines = help_lines(c.type, "HELP SET");
    EXPECT_EQ(lines_before_pauses(lines).size(), c.pauses) << c.type;
  }
  // On 350 lines the pause comes after the standard modes.
  auto lines = help_lines(testing::kEga, "HELP SET");
  auto pause = std::find(lines.begin(), lines.end(), "||");
  // The lines on both sides of the pause are read next, which needs a pause to have been found.
  ASSERT_NE(pause, lines.end());
  EXPECT_NE((pause - 1)->find("VGA320"), std::string::npos);
  EXPECT_NE((pause + 1)->find("ATI640"), std::string::npos);
}

TEST(Help, SetTopicHoldsTheGivenKeywordLinesInOrder) {
  auto lines = help_lines(testing::kVga, "HELP SET");
  const std::vector<std::string> given = {
      "NS = n          sets the number of samples/line for display",
      "SWAP            swaps bytes when reading the image (>8 bits)",
      "UNSWAP          resets SWAP, so bytes aren't swapped",
  };
  auto at = lines.begin();
  for (const auto& text : given) {
    // The search goes on from the last match, so a line that stands earlier than its predecessor
    // is not found and fails the test.
    at = std::find(at, lines.end(), text);
    EXPECT_NE(at, lines.end()) << text;
  }
}

TEST(Help, TopicWordIsReadFromTheFifthCharacter) {
  auto set = help_lines(testing::kVga, "HELP SET");
  EXPECT_EQ(set.front(), "SET takes the following keywords:");
  // Without a blank the topic starts right at the fifth character, and with one the blank is
  // skipped. An unknown word gives the summary, and some commands share one topic.
  EXPECT_EQ(help_lines(testing::kVga, "HELPSET"), set);
  EXPECT_EQ(help_lines(testing::kVga, "HELP XYZ"), help_lines(testing::kVga, "HELP"));
  EXPECT_EQ(help_lines(testing::kVga, "HELP DIR"), help_lines(testing::kVga, "HELP >"));
  EXPECT_EQ(help_lines(testing::kVga, "HELP TYPE"), help_lines(testing::kVga, "HELP CD"));
}

TEST(Help, CommandsWithoutATopicWriteOnlyTheClosingBlank) {
  for (const char* line : {"HELP EXIT", "HELP QUIT", "HELP DONE", "HELP HELP"}) {
    CommandSession session;
    // Filling the screen with level 7 makes the erasing visible: these commands write no message,
    // so the missing 7s are the only trace.
    session.program.device.erase(7);
    execute_command_line(session.program, line);
    EXPECT_TRUE(session.host.messages.empty()) << line;
    auto levels = session.program.device.frame().levels;
    EXPECT_EQ(std::count(levels.begin(), levels.end(), 7), 0) << "the screen is erased first";
  }
}

TEST(Help, EveryTopicFitsItsPagesWithoutRunningOffTheScreen) {
  // Running off the bottom restarts the messages at the top, off the grid of
  // rows that a page and its pauses keep to.
  for (int type : {testing::kVga320, testing::kEga, testing::kVga}) {
    for (const CommandEntry& entry : command_table()) {
      // The palette topic has no pause for 200 lines: there it runs on over a
      // cleared screen.
      if (entry.slot == 6 && type == testing::kVga320) continue;
      // A new session for each topic keeps the rows used by one from shifting the next.
      CommandSession session(type);
      session.host.type("     ");
      execute_command_line(session.program, "HELP " + std::string(entry.name));
      // A message row is the normal text height plus 5 screen lines, so after whole rows the
      // position is a multiple of this.
      const int row = session.program.device.text_sizes().normal + 5;
      EXPECT_EQ(session.program.messages.line() % row, 0) << entry.name << " on type " << type;
    }
  }
}

TEST(Help, TopicLinesFitTheWidthOfSixHundredFortySamples) {
  CommandSession session(testing::kVga);
  const int normal = session.program.device.text_sizes().normal;
  // The topics are read directly by slot, without running HELP, and measured at the normal text
  // size.
  for (int slot = 1; slot <= 41; ++slot)
    for (const HelpLine& line : help_topic(slot))
      EXPECT_LT(measure_string(line.text, normal), session.program.device.samples()) << line.text;
}

}  // namespace
}  // namespace vx
