#include "display/text_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/program.h"
#include "display/screen_probe.h"
#include "support/scripted_host.h"

namespace vx {
namespace {

using testing::Bounds;
using testing::lit_bounds;
using testing::ScriptedHost;

struct Screen {
  ScriptedHost host;
  Program p{host};
  Screen() {
    p.device.set_type(3);  // 640 x 480, normal size 9
    p.device.set_graphics_mode();
    p.messages.set_position(14, 1);
  }
};

// Command lines reach the handler upper-cased, as these are.
void run(Program& p, const std::string& line) {
  p.command_line = line;
  p.typed_line = line;
  text_command(p);
}

TEST(TextCommand, DrawsOnItsBaseLineFromTheSample) {
  Screen s;
  run(s.p, "TEXT 'ABC' LINE 100 SAMPLE 50");
  // Base line 100 - 9, capitals 9 above it, nothing left of sample 50.
  EXPECT_EQ(lit_bounds(s.p.device), (Bounds{82, 91, 51, 75}));
  EXPECT_EQ(s.p.device.read_pixel(91, 51), s.p.device.highest_level());
  EXPECT_EQ(s.p.messages.line(), 91);
  EXPECT_EQ(s.p.messages.sample(), 50);
  EXPECT_EQ(s.host.messages, std::vector<std::string>{"ABC"});
}

TEST(TextCommand, TakesTheTextBetweenItsQuotes) {
  struct Case {
    const char* line;
    const char* text;
  };
  const std::vector<Case> cases{
      {"TEXT 'TWO WORDS' LINE=100 SAMPLE=50", "TWO WORDS"},
      {"TEXT \"DOUBLE\" LINE 100 SAMPLE 50", "DOUBLE"},
      {"TEXT 'IT''S' LINE 100 SAMPLE 50", "IT''S"},
      {"TEXT \"SAY 'HI'\" LINE 100 SAMPLE 50", "SAY 'HI"},
      {"TEXT PLAIN LINE 100 SAMPLE 50", "PLAIN"},
      {"TEXT 'OPEN LINE 100 SAMPLE 50", "OPEN LINE 100 SAMPLE 50"},
      {"TEXT '' LINE 100 SAMPLE 50", ""},
  };
  for (const Case& c : cases) {
    Screen s;
    run(s.p, c.line);
    std::vector<std::string> expected;
    if (*c.text != '\0') expected.emplace_back(c.text);
    EXPECT_EQ(s.host.messages, expected) << c.line;
  }
}

TEST(TextCommand, AsksForTheTextWhenNoneIsGiven) {
  Screen s;
  s.host.type_line("typed words");
  s.host.type("k");  // the key NOPROMPT waits for
  run(s.p, "TEXT NOPROMPT LINE 100 SAMPLE 50");
  EXPECT_EQ(s.host.messages, (std::vector<std::string>{"Please enter text:", "typed words"}));
  // The prompt and the echo are gone; only the text at line 100 remains.
  Bounds b = lit_bounds(s.p.device);
  EXPECT_EQ(b.first_line, 82);
  EXPECT_LE(b.last_line, 94);
  EXPECT_EQ(b.first_sample, 51);
  // The key was taken: nothing is left to read.
  EXPECT_THROW(static_cast<void>(s.host.read_key()), QuitRequest);
}

TEST(TextCommand, WithoutAPositionSaysWhatItNeeds) {
  Screen s;
  run(s.p, "TEXT 'ABC' LINE 100");
  EXPECT_EQ(s.host.messages, std::vector<std::string>{"TEXT needs LINE and SAMPLE."});
}

}  // namespace
}  // namespace vx
