/*
 * Drives the MENU command with scripted replies and checks which command line it leaves behind. A
 * menu file is read into numbered entries, shown in pages, and a valid choice becomes a command in
 * the program's typed and upper-case lines, with line_ready set. The paging cases use a host that
 * marks each Enter among the messages, so one long record can be cut back into separate screens.
 */
#include "command/menu_command.h"

#include <gtest/gtest.h>

#include "platform/ascii_case.h"
#include "support/command_session.h"

namespace vx {
namespace {

using testing::CommandSession;
using testing::ScratchWorkingDirectory;

// Marks each Enter in the message record, so that the screens of a menu can
// be told apart.
struct MarkingHost : testing::ScriptedHost {
  // The key is passed on unchanged, so the program behaves as with the plain scripted host.
  int read_key() override {
    int key = ScriptedHost::read_key();
    if (key == keys::kEnter) messages.emplace_back("<enter>");
    return key;
  }
};

// The screen is put into the VGA mode first, because the number of entries on a page depends on
// its height.
struct MarkedSession {
  MarkedSession() {
    program.device.set_type(testing::kVga);
    program.device.set_graphics_mode();
  }
  // The entry numbers each showing of the menu listed.
  std::vector<std::vector<int>> pages() const {
    // Starts with one empty page and opens another at each Enter, so there is always one page more
    // than there were Enters. The last page may be empty.
    std::vector<std::vector<int>> out(1);
    for (const auto& m : host.messages) {
      if (m == "<enter>") {
        out.emplace_back();
      } else if (m.find(") ") != std::string::npos && m[0] >= '1' && m[0] <= '9') {
        // The conversion stops at the first character that is not a digit, so a message beginning
        // "12) " gives 12.
        out.back().push_back(std::stoi(m));
      }
    }
    return out;
  }
  // Must be declared before program, since members are built in this order and program takes the
  // host.
  MarkingHost host;
  Program program{host};
};

std::string numbered_entries(int count) {
  std::string text;
  for (int k = 1; k <= count; ++k) text += "E" + std::to_string(k) + ".IMG\n";
  return text;
}

std::vector<int> range(int first, int last) {
  std::vector<int> out;
  for (int k = first; k <= last; ++k) out.push_back(k);
  return out;
}

TEST(Menu, PagesOfTwentyFourOnFourHundredEightyLines) {
  ScratchWorkingDirectory dir;
  dir.write("MENU.MNU", numbered_entries(30));
  MarkedSession session;
  for (const char* reply : {"N", "P", "q"}) session.host.type_line(reply);
  execute_command_line(session.program, "MENU");
  // The three replies give four pages: the screens before N, P and q, and whatever followed q.
  auto pages = session.pages();
  ASSERT_GE(pages.size(), 3u);
  EXPECT_EQ(pages[0], range(1, 24));
  EXPECT_EQ(pages[1], range(25, 30));
  EXPECT_EQ(pages[2], range(1, 24));
  EXPECT_FALSE(session.program.menus.line_ready);
}

TEST(Menu, EachKindOfEntryMakesItsCommand) {
  ScratchWorkingDirectory dir;
  // The lines up to and including END form a label and get no numbers, so JUPITER.pal is entry 1.
  // An entry with no extension, such as A, is taken as an image file.
  dir.write("CHOICES.MNU", "CCSD3ZF label\nTITLE = X\nEND\nJUPITER.pal\nRUN.CMD\nIO.IMG\nA\n");
  struct Case {
    const char* reply;
    const char* command;
  } cases[] = {
      {"1", "PAL LOAD JUPITER.pal"}, {"2", "BATCH RUN.CMD"}, {"3", "FILE IO.IMG"}, {"4", "FILE A"}};
  for (const auto& c : cases) {
    CommandSession session;
    session.host.type_line(c.reply);
    execute_command_line(session.program, "MENU CHOICES.MNU");
    EXPECT_TRUE(session.program.menus.line_ready) << c.reply;
    EXPECT_EQ(session.program.typed_line, c.command);
    EXPECT_EQ(session.program.command_line, to_upper_ascii(c.command));
    EXPECT_EQ(session.program.menus.menu_file, "CHOICES.MNU");
  }
}

TEST(Menu, InvalidChoicesShowTheMenuAgain) {
  ScratchWorkingDirectory dir;
  dir.write("MENU.MNU", numbered_entries(3));
  CommandSession session;
  for (const char* reply : {"0", "4", "4X", "99999999999", "", "?", "2"})
    session.host.type_line(reply);
  execute_command_line(session.program, "MENU");
  // Seven replies give four complaints: 0, 4, 4X and 99999999999 name no entry among three, and
  // the last of these does not fit a 32-bit int. The final reply, 2, ends the loop with E2.IMG.
  EXPECT_EQ(session.count_shown("Invalid input!!!!"), 4);
  EXPECT_EQ(session.program.command_line, "FILE E2.IMG");
}

TEST(Menu, ChoiceIsLoggedWhenPreparedAndWhenRun) {
  ScratchWorkingDirectory dir;
  dir.write("MENU.MNU", "RUN.CMD\n");
  dir.write("RUN.CMD", "DONE INSIDE\n");
  CommandSession session;
  session.run({"LOG ON", "MENU", "1", "LOG OFF"});
  // The choice stands twice, once when the menu makes the line and once when it is run. The batch
  // file's own line follows.
  EXPECT_EQ(dir.read("VANTIX.LOG"), "LOG ON\nBATCH RUN.CMD\nBATCH RUN.CMD\nDONE INSIDE\nDONE\n");
}

TEST(Menu, MissingFileKeepsTheLastMenuName) {
  ScratchWorkingDirectory dir;
  CommandSession session;
  execute_command_line(session.program, "MENU NOWHERE.MNU");
  EXPECT_TRUE(session.host.shown("File not found."));
  // The name a fresh session starts with stays in force after the failed open.
  EXPECT_EQ(session.program.menus.menu_file, "MENU.MNU");
}

TEST(Menu, MoreThanFortyNineEntriesKeepTheFirstFortyNine) {
  ScratchWorkingDirectory dir;
  dir.write("MENU.MNU", numbered_entries(60) + std::string(500, 'L'));
  MarkedSession session;
  for (const char* reply : {"N", "N", "N", "50", "49"}) session.host.type_line(reply);
  execute_command_line(session.program, "MENU");
  auto pages = session.pages();
  // Pages hold 1 to 24, 25 to 48, and 49 alone. The third N finds no further page, so the fourth
  // screen shows entry 49 again.
  EXPECT_EQ(pages[3], range(49, 49));
  EXPECT_TRUE(session.host.shown("Invalid input!!!!"));
  EXPECT_EQ(session.program.command_line, "FILE E49.IMG");
  // Whatever the menu took from the program's allocator must be given back once a choice is made.
  EXPECT_TRUE(session.program.allocator.empty());
}

}  // namespace
}  // namespace vx
