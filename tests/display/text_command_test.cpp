#include "display/text_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/program.h"
#include "display/cursor.h"
#include "display/refresh_buffer.h"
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

TEST(TextCommand, WithoutAPositionTheCursorPlacesIt) {
  // NOPROMPT leaves out the instructions only, and waits for no other key.
  for (const char* line : {"TEXT 'ABC' LINE 100", "TEXT 'ABC' NOPROMPT"}) {
    SCOPED_TRACE(line);
    Screen s;
    reset_cursor(s.p.cursor, s.p.device);  // 240, 320
    s.host.type("3.X");                    // one step of 16 down and right
    run(s.p, line);
    EXPECT_EQ(s.host.shown(kCursorInstructions),
              std::string(line).find("NOP") == std::string::npos);
    EXPECT_EQ(s.host.read_key(), 'X');
    // Above the message lines only the text is lit, on its base line 256 - 9.
    std::set<testing::Pixel> text;
    for (const auto& pixel : testing::lit_pixels(s.p.device))
      if (pixel.first < 400) text.insert(pixel);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.begin()->first, 256 - 18);
    EXPECT_EQ(text.rbegin()->first, 256 - 9);
    int first_sample = 640;
    for (const auto& pixel : text) first_sample = std::min(first_sample, pixel.second);
    EXPECT_EQ(first_sample, 337);
  }
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

TEST(TextCommand, TypedTextLeavesNoHoleUnderThePrompt) {
  Screen s;
  s.p.refresh.activate(s.p.device.samples(), s.p.device.lines(), false, s.p.state.refresh_file);
  std::vector<std::uint8_t> grey(640, 6);
  for (int line = 1; line <= 480; ++line) write_screen_run(s.p.device, s.p.refresh, grey, line, 1);
  s.host.type_line("hi");
  run(s.p, "TEXT LINE 100 SAMPLE 50");
  // The prompt's area at the bottom shows the picture again.
  EXPECT_EQ(s.p.device.read_pixel(475, 3), 6);
  EXPECT_EQ(s.p.device.read_pixel(470, 30), 6);
}

}  // namespace
}  // namespace vx
