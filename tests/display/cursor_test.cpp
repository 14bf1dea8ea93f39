/*
 * Tests the screen cursor at three levels: drawing and removing the cross, applying single keys to
 * a point, and the interactive loop that combines both with the mouse and a readout. The CURSOR
 * command on top converts a screen position to an image position. The cross saves the pixels it
 * covers in the shared cursor record, so it must be removed before the point moves or the loop
 * ends, or pieces of it would stay in the picture.
 */
#include "display/cursor.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "display/device.h"
#include "display/message_output.h"
#include "display/screen_fixture.h"

namespace vx {
namespace {

using testing::ScreenFixture;

TEST(Cursor, CornerDrawsOnlyCellsOnScreenAndRestoresThem) {
  ScreenFixture f;
  f.fill_pattern();
  draw_cursor(f.p.device, f.p.cursor, 1, 1, 255);
  int lit = 0;
  for (int line = 1; line <= 9; ++line)
    for (int s = 1; s <= 9; ++s)
      if (f.pixel(line, s) == 255) ++lit;
  // Each arm reaches four cells from the centre. At the corner 5 cells of each arm are on the
  // screen and they share one, giving 5 + 5 - 1 = 9.
  EXPECT_EQ(lit, 9);  // lines 1..5 of the column and samples 1..5 of the row
  EXPECT_EQ(f.pixel(5, 1), 255);
  EXPECT_EQ(f.pixel(1, 5), 255);
  EXPECT_EQ(f.pixel(2, 2), f.pattern(2, 2));
  draw_cursor(f.p.device, f.p.cursor, 100, 100, 255);  // already drawn: nothing happens
  EXPECT_EQ(f.pixel(100, 100), f.pattern(100, 100));
  // Takes no position: the cursor record itself knows where the cross stands and what lay under
  // it.
  remove_cursor(f.p.device, f.p.cursor);
  for (int line = 1; line <= 9; ++line)
    for (int s = 1; s <= 9; ++s) ASSERT_EQ(f.pixel(line, s), f.pattern(line, s));
}

TEST(Cursor, KeysMoveWithinTheScreenAndChangeTheStep) {
  ScreenFixture f;  // 480 lines: the step stops at 120
  Cursor& c = f.p.cursor;
  ScreenPoint point{5, 100};
  apply_cursor_key(c, f.p.device, KeyPress{'9'}, point);
  EXPECT_EQ(point.line, 1);
  EXPECT_EQ(point.sample, 116);
  apply_cursor_key(c, f.p.device, KeyPress{keys::kEnd, true}, point);
  EXPECT_EQ(point.line, 17);
  EXPECT_EQ(point.sample, 100);
  // Each plus doubles the step from 16, and 128 is cut to the bound of 120.
  for (int expect : {32, 64, 120, 120}) {
    apply_cursor_key(c, f.p.device, KeyPress{'+'}, point);
    EXPECT_EQ(c.step, expect);
  }
  c.step = 200;  // above the bound already: set to it
  apply_cursor_key(c, f.p.device, KeyPress{'='}, point);
  EXPECT_EQ(c.step, 120);
  c.step = 1;
  apply_cursor_key(c, f.p.device, KeyPress{'-'}, point);
  EXPECT_EQ(c.step, 1);
  // A step larger than the room left stops at the far corner, 480 and 640, in both directions.
  c.step = 600;
  point = {400, 600};
  apply_cursor_key(c, f.p.device, KeyPress{'3'}, point);
  EXPECT_EQ(point.line, 480);
  EXPECT_EQ(point.sample, 640);
  // The result tells the caller whether the key ends the interaction. Enter and Escape do, and an
  // ordinary letter such as x does not.
  EXPECT_TRUE(apply_cursor_key(c, f.p.device, KeyPress{keys::kEnter}, point));
  EXPECT_TRUE(apply_cursor_key(c, f.p.device, KeyPress{keys::kEscape}, point));
  EXPECT_FALSE(apply_cursor_key(c, f.p.device, KeyPress{'x'}, point));
}

TEST(Cursor, InteractiveRunLeavesNoCrossBehind) {
  ScreenFixture f;
  f.fill_pattern();
  // Two steps right, one up by the extended arrow key, and a full stop to finish, starting from
  // the centre at 240, 320.
  f.host.type("66");
  f.host.push_extended(keys::kUp);
  f.host.type(".");
  ScreenPoint point = interactive_cursor(f.p.device, f.host, f.p.messages, f.p.cursor, false);
  EXPECT_EQ(point.line, 240 - 16);
  EXPECT_EQ(point.sample, 320 + 32);
  EXPECT_TRUE(f.host.shown(" 240  320 "));
  EXPECT_FALSE(f.p.cursor.drawn);
  EXPECT_EQ(f.pixel(point.line, point.sample), f.pattern(point.line, point.sample));
}

// On the bottom line the readout must neither hide the cross nor come back
// stale when the cross is taken away.
TEST(Cursor, CrossOverTheReadoutStaysVisibleAndLeavesTheReadout) {
  ScreenFixture f;
  // A second screen with the same pattern, which gets the readout but never a cross, gives the
  // pixels to compare with.
  ScreenFixture expected;
  f.fill_pattern();
  expected.fill_pattern();
  const ScreenPoint start{f.p.device.lines() - 6, 20};
  f.p.cursor.screen_line = start.line;
  f.p.cursor.screen_sample = start.sample;
  // The x moves nothing but makes the loop go round once more, so the cross is redrawn over the
  // readout at the same place.
  f.host.type("x.");
  (void)interactive_cursor(f.p.device, f.host, f.p.messages, f.p.cursor, false);
  // Reads the last frame handed to the host, stored line by line from index 0. That is the screen
  // while the cross was up, whereas pixel() below sees it after removal.
  const auto at = [&](int line, int sample) {
    return f.host.last_frame.at(
        static_cast<std::size_t>((line - 1) * f.p.device.samples() + sample - 1));
  };
  for (int d = -4; d <= 4; ++d) {
    EXPECT_EQ(at(start.line + d, start.sample), f.p.device.highest_level()) << d;
    EXPECT_EQ(at(start.line, start.sample + d), f.p.device.highest_level()) << d;
  }
  char readout[32];
  // The third number is the level of the picture under the cross, so it comes from the pattern and
  // not from the lit cross.
  std::snprintf(readout, sizeof readout, "%4d %4d %3d", start.line, start.sample,
                expected.pattern(start.line, start.sample));
  expected.p.messages.print_on(MessageLine::kBottom, readout);
  for (int line = start.line - 4; line <= start.line + 4; ++line)
    for (int s = start.sample - 4; s <= start.sample + 4; ++s)
      ASSERT_EQ(f.pixel(line, s), expected.pixel(line, s)) << line << ", " << s;
}

TEST(Cursor, MouseMovesAndLeftButtonEnds) {
  ScreenFixture f;
  f.host.mouse_is_present = true;
  // The first number is the sideways motion and the second the downward one: 320 - 30 = 290 and
  // 240 + 10 = 250. The next motion of -1000 then stops at sample 1.
  f.host.move_mouse(-30, 10);
  f.host.move_mouse(-1000, 0);
  f.host.move_mouse(0, 0, true);  // a press from before the step is dropped
  f.host.move_mouse(0, 0, true);
  ScreenPoint point = interactive_cursor(f.p.device, f.host, f.p.messages, f.p.cursor, true);
  EXPECT_EQ(point.line, 250);
  EXPECT_EQ(point.sample, 1);
}

TEST(Cursor, CrossGoesUnderAPointerWhosePlaceIsKnownAndKeysStillMoveIt) {
  ScreenFixture f;  // 640 x 480
  f.host.mouse_is_present = true;
  f.host.move_pointer(-3, 7, {100, 200});  // the place counts, not the motion
  f.host.press_during_drawing('6');
  f.host.move_pointer(0, 0, {});  // no motion: the key's move stands
  f.host.press_during_drawing('3');
  f.host.press_during_drawing('.');
  ScreenPoint point = interactive_cursor(f.p.device, f.host, f.p.messages, f.p.cursor, true);
  // From 100, 200 the 6 adds 16 samples, and the 3 adds 16 to both, giving 116, 232.
  EXPECT_EQ(point, (ScreenPoint{116, 232}));

  f.host.move_pointer(40, -9, {900, -3});  // past the screen: its edge
  f.host.press_during_drawing('.');
  point = interactive_cursor(f.p.device, f.host, f.p.messages, f.p.cursor, true);
  EXPECT_EQ(point, (ScreenPoint{480, 1}));
}

// The offset from the placed corner is divided by the zoom or multiplied by the subsampling, then
// added to the image start. For zoom 2 that is 500 + (101 - 1) / 2 = 550, and for subsample 3 it
// is 1 + (20 - 11) * 3 = 28.
TEST(CursorCommand, ScreenToImageAfterZoomAndSubsample) {
  struct Case {
    const char* what;
    int start_line, start_sample, zoom, subsample, dsl, dss;
    const char* command;
    int image_line, image_sample;
  };
  const Case cases[] = {
      {"zoom 2 from 500, 200", 500, 200, 2, 1, 1, 1, "CURSOR DSL 101 DSS 51", 550, 225},
      {"subsample 3 placed at 11, 21", 1, 1, 1, 3, 11, 21, "CURSOR DSL 20 DSS 21", 28, 1},
      {"DSL alone: DSS 1", 1, 1, 1, 1, 1, 1, "CURSOR DSL 7", 7, 1},
  };
  for (const auto& c : cases) {
    ScreenFixture f;
    // The shown area holds the start in the image and the screen area the place on the display.
    // Both carry the same subsample and zoom.
    f.p.view.shown = {c.start_line, c.start_sample, 0, 0, c.subsample, c.zoom};
    f.p.view.screen = {c.dsl, c.dss, 0, 0, c.subsample, c.zoom};
    f.run(c.command);
    EXPECT_EQ(f.p.cursor.image_line, c.image_line) << c.what;
    EXPECT_EQ(f.p.cursor.image_sample, c.image_sample) << c.what;
  }
  ScreenFixture f;
  f.p.view.shown = {500, 200, 0, 0, 1, 2};
  f.p.view.screen = {1, 1, 0, 0, 1, 2};
  f.run("CURSOR DSL 101 DSS 51");
  EXPECT_TRUE(f.host.shown("Line :   550   Sample :   225"));
}

TEST(CursorCommand, InteractiveNamesThePositionInTheCommandLine) {
  ScreenFixture f;
  f.host.type("2.");
  f.run("CURSOR");
  EXPECT_TRUE(f.host.shown("Arrow keys move; +,- changes cursor increment; '.' to exit."));
  // The position is written back into the command line, so the line now names the place that was
  // picked: 240 + 16 = 256, with the sample unchanged.
  EXPECT_EQ(f.p.command_line, "CURSOR DSL 256 DSS 320");
  EXPECT_EQ(f.p.cursor.image_line, 256);
  EXPECT_EQ(f.p.cursor.screen_line, 256);
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

TEST(Cursor, EndOfInputWhileWaitingLeavesNoCross) {
  testing::ScreenFixture f;
  f.fill_pattern();
  // No key is queued, so the wait ends in an exception. The cross must be taken away on this way
  // out as well.
  EXPECT_THROW((void)interactive_cursor(f.p.device, f.host, f.p.messages, f.p.cursor, false),
               QuitRequest);
  EXPECT_FALSE(f.p.cursor.drawn);
  EXPECT_EQ(f.pixel(240, 320), f.pattern(240, 320));
}

}  // namespace
}  // namespace vx
