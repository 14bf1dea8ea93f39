/*
 * Checks how messages are drawn on a graphics screen or written to the console, and how a typed
 * line is read and edited. A scripted host supplies queued keys and records messages, console text
 * and presents, so input must be queued before read_line is called. Drawing is judged from the
 * pixels of the device, and the running position from the message object itself.
 */
#include "display/message_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/program.h"
#include "display/screen_probe.h"
#include "display/text_drawing.h"
#include "support/scripted_host.h"

namespace vx {
namespace {

using testing::Bounds;
using testing::lit_bounds;
using testing::lit_pixels;
using testing::ScriptedHost;

// A 640 x 480 screen with 16 levels: normal text size 9.
struct Screen {
  // Must stay above p: members are built in declaration order, and the program is constructed from
  // the host.
  ScriptedHost host;
  Program p{host};
  Screen() {
    p.device.set_type(3);
    p.device.set_graphics_mode();
    p.messages.set_position(14, 1);
  }
};

TEST(MessageOutput, FixedLinesSitWhereTheScreenHeightSays) {
  struct Case {
    MessageLine which;
    int line;
  };
  for (const Case& c : std::vector<Case>{{MessageLine::kTop, 14},
                                         {MessageLine::kSecondToLast, 459},
                                         {MessageLine::kBottom, 475}}) {
    Screen s;
    s.p.messages.print_on(c.which, "AB");
    EXPECT_EQ(s.p.messages.line(), c.line);
    EXPECT_EQ(s.p.messages.sample(), 19);  // right after the text
    // Text stands on its base line and reaches 9 lines up. Each of the two letters advances 9
    // samples, so from sample 1 the position ends at 19.
    EXPECT_EQ(lit_bounds(s.p.device), (Bounds{c.line - 9, c.line, 2, 17}));
    EXPECT_EQ(s.host.messages, std::vector<std::string>{"AB"});
  }
}

TEST(MessageOutput, SecondMessageOnALineErasesTheFirst) {
  Screen s;
  s.p.messages.print_on(MessageLine::kBottom, "WWWWWWWWWW");
  s.p.messages.print_on(MessageLine::kBottom, "I");
  Bounds b = lit_bounds(s.p.device);
  // The ten letters of the first message reached much further right, so a bound of 9 shows they
  // are gone.
  EXPECT_LE(b.last_sample, 9);
  EXPECT_GE(b.first_line, 466);
  // A running message after a fixed one continues on its line.
  s.p.messages.print("MORE");
  EXPECT_EQ(s.p.messages.line(), 475 + 14);
  EXPECT_EQ(s.host.messages, (std::vector<std::string>{"WWWWWWWWWW", "I", "MORE"}));
}

TEST(MessageOutput, RunningMessagesGoDownAndWrapWithAClearedScreen) {
  Screen s;
  s.p.messages.print("ONE");
  EXPECT_EQ(s.p.messages.line(), 28);
  EXPECT_EQ(s.p.messages.sample(), 1);

  // Fills the screen with a level other than 0, so the 0 read at pixel (300, 300) proves that the
  // wrap cleared it.
  s.p.device.erase(5);
  s.p.messages.set_position(480, 40);
  s.p.messages.print("TWO");
  Bounds b = lit_bounds(s.p.device);
  EXPECT_EQ(b.first_line, 2);
  EXPECT_EQ(b.last_line, 11);  // base line at normal size + 2
  EXPECT_EQ(b.first_sample, 2);
  EXPECT_EQ(s.p.device.read_pixel(300, 300), 0);
  EXPECT_EQ(s.p.messages.line(), 11 + 14);
}

TEST(MessageOutput, TextModeWritesToTheConsole) {
  Screen s;
  s.p.device.return_to_text_mode();
  s.p.messages.print("plain");
  s.p.messages.print_on(MessageLine::kTop, "fixed");
  s.p.messages.print_at_position("Prompt: ");
  // print and print_on end their text with a newline, while print_at_position leaves the line open
  // for an answer.
  EXPECT_EQ(s.host.console, "plain\nfixed\nPrompt: ");
  EXPECT_TRUE(s.host.messages.empty());
  s.host.type_line("typed line");
  EXPECT_EQ(s.p.messages.read_line(5), "typed");
}

TEST(ReadLine, EditsTheBufferWithBackspaceAndItsLimit) {
  struct Case {
    const char* name;
    std::string keys;
    // Characters beyond the limit are dropped, not kept for later. With a limit of 3, "abcd\bz"
    // loses the d, the backspace removes c, and z takes its place.
    std::size_t max_chars;
    std::string result;
  };
  const std::vector<Case> cases{
      {"plain", "abc", 80, "abc"},
      {"backspace", "abc\b\bd", 80, "ad"},
      {"backspace on empty", "\b\bx", 80, "x"},
      {"control keys", "a\x01\x1b\tb", 80, "ab"},
      {"full buffer", "abcdef", 3, "abc"},
      {"full then backspace", "abcd\bz", 3, "abz"},
  };
  for (const Case& c : cases) {
    Screen s;
    s.host.type_line(c.keys);
    EXPECT_EQ(s.p.messages.read_line(c.max_chars), c.result) << c.name;
    EXPECT_EQ(s.p.messages.sample(), 1) << c.name;
    EXPECT_GT(s.host.presents, 0) << c.name;
    EXPECT_TRUE(s.host.messages.empty()) << c.name;  // the echo is not a message
  }
}

TEST(ReadLine, BackspaceOnEmptyLeavesThePrompt) {
  Screen s;
  s.p.messages.print_on(MessageLine::kBottom, "Command: ");
  // Taken after the prompt is drawn, so the comparison fails if a backspace rubs out any of it.
  auto before = lit_pixels(s.p.device);
  s.host.type("\b\b");
  s.host.type_line("");
  EXPECT_EQ(s.p.messages.read_line(80), "");
  EXPECT_EQ(lit_pixels(s.p.device), before);
}

TEST(ReadLine, ExtendedKeysInsertNothing) {
  Screen s;
  for (int scan : {keys::kLeft, keys::kUp, keys::kHome, keys::kDown, 59})
    s.host.push_extended(scan);
  s.host.type_line("x");
  // No history is passed here, so Up and Down have nothing to recall either.
  EXPECT_EQ(s.p.messages.read_line(80), "x");
}

// The screen after a prompt and a line typed plainly.
std::vector<std::uint8_t> screen_after_typing(const std::string& line) {
  Screen s;
  s.p.messages.print_on(MessageLine::kBottom, "Command: ");
  s.host.type_line(line);
  // Has to be EXPECT: the ASSERT macros return without a value and do not compile in a function
  // that returns one.
  EXPECT_EQ(s.p.messages.read_line(80), line);
  auto frame = s.p.device.frame().levels;
  // Copies the levels, because the screen they belong to is destroyed on return.
  return {frame.begin(), frame.end()};
}

TEST(ReadLine, UpAndDownRecallEarlierLines) {
  struct Case {
    const char* name;
    std::vector<int> keys;  // negative: an extended key
    std::string result;
  };
  // Scan codes are negated to share one list with plain characters; the loop below turns them
  // back.
  const int up = -keys::kUp, down = -keys::kDown;
  const std::vector<Case> cases{
      {"newest first", {up}, "SECOND"},
      {"oldest stays", {up, up, up}, "FIRST"},
      {"back down", {up, up, down}, "SECOND"},
      {"edit recalled", {up, 'X'}, "SECONDX"},
      {"typed line kept", {'A', 'B', up, up, down, down}, "AB"},
      {"down at the bottom", {'A', down}, "A"},
      {"recall replaces a longer line", {'W', 'W', 'W', 'W', 'W', 'W', 'W', 'W', up, up}, "FIRST"},
  };
  for (const Case& c : cases) {
    Screen s;
    std::vector<std::string> history{"FIRST", "SECOND"};
    s.p.messages.print_on(MessageLine::kBottom, "Command: ");
    for (int key : c.keys) {
      if (key < 0) {
        s.host.push_extended(-key);
      } else {
        s.host.type(std::string(1, static_cast<char>(key)));
      }
    }
    s.host.type_line("");
    EXPECT_EQ(s.p.messages.read_line(80, &history), c.result) << c.name;
    auto frame = s.p.device.frame().levels;
    // Compares the entire frame with one where the result was typed directly, so remains of a
    // longer line, such as the eight Ws, would show.
    EXPECT_TRUE(std::vector<std::uint8_t>(frame.begin(), frame.end()) ==
                screen_after_typing(c.result))
        << c.name;
    // read_line gets a pointer it could write through, yet it must leave adding the new line to
    // its caller.
    EXPECT_EQ(history.size(), 2u) << c.name;
  }
}

}  // namespace
}  // namespace vx
