// ROTATE and WINDOW on pictures put on the screen by DISPLAY of tiny images.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripted/image_session.h"

namespace vx {
namespace {

using testing::ImageSession;

// Every pixel of the picture tells where it came from.
int origin(int line, int sample) { return (line * 7 + sample * 3) % 251 + 1; }

// Only the four numbers a test compares. The program's ImageWindow holds further fields, as the
// six-value initializer in the 45-degree test shows, and expect_area leaves those out.
struct Area {
  int first_line, first_sample, lines, samples;
};

// Uses EXPECT throughout, so one wrong rectangle reports every field that differs.
void expect_area(const ImageWindow& a, const Area& expected) {
  EXPECT_EQ(a.first_line, expected.first_line);
  EXPECT_EQ(a.first_sample, expected.first_sample);
  EXPECT_EQ(a.lines, expected.lines);
  EXPECT_EQ(a.samples, expected.samples);
}

// 200 lines by 100 samples at screen line 101, sample 201: centre (201, 251).
void show_tall_picture(ImageSession& s) {
  // origin yields 1 to 251, so a picture pixel can be mistaken neither for blank (0) nor for a
  // window frame (255). With this placement, picture (line, sample) lies at screen (line + 100,
  // sample + 200).
  s.open(200, 100, 8, origin);
  s.run("DISPLAY DSL 101 DSS 201");
  expect_area(s.p.view.area, {101, 201, 200, 100});
}

// Refresh and screen agree over the rectangle.
void expect_kept(const ImageSession& s, const Area& a) {
  for (int line = a.first_line; line < a.first_line + a.lines; ++line)
    ASSERT_EQ(s.kept_run(line, a.first_sample, a.samples),
              s.screen_run(line, a.first_sample, a.samples))
        << line;
}

TEST(RotateCommand, QuarterTurnOfATallAreaIsWide) {
  ImageSession s;
  show_tall_picture(s);
  s.run("ROTATE 90");
  expect_area(s.p.view.area, {152, 151, 100, 200});
  // Counter-clockwise: screen (f, g) shows the picture's (201 + g - 251, 251 - f + 201).
  for (auto [f, g] : {std::pair{152, 151}, {152, 350}, {251, 151}, {251, 350}, {200, 260}}) {
    const int line = 201 + (g - 251) - 100, sample = 251 - (f - 201) - 200;
    EXPECT_EQ(s.pixel(f, g), origin(line, sample)) << f << "," << g;
  }
  expect_kept(s, {152, 151, 100, 200});
  const int turned = s.pixel(200, 260);
  // With the screen blank, REFRESH can only bring the turned level back if ROTATE stored it in the
  // refresh buffer too.
  s.p.device.fill_rectangle(1, 1, 480, 640, 0);
  s.run("REFRESH");
  EXPECT_EQ(s.pixel(200, 260), turned);
}

TEST(RotateCommand, ClipKeepsTheAreaAndCutsTheCorners) {
  ImageSession s;
  show_tall_picture(s);
  s.run("ROTATE 90 CLIP");
  expect_area(s.p.view.area, {101, 201, 200, 100});
  EXPECT_EQ(s.pixel(101, 201), 0);
  EXPECT_EQ(s.pixel(300, 300), 0);
  EXPECT_EQ(s.pixel(201, 251), origin(201 - 100, 251 - 200));
  EXPECT_EQ(s.pixel(200, 260), origin(201 + 9 - 100, 251 + 1 - 200));
  expect_kept(s, {101, 201, 200, 100});
}

TEST(RotateCommand, HalfTurnMirrorsBothWaysAndKeepsTheArea) {
  ImageSession s;
  show_tall_picture(s);
  s.run("ROTATE 180");
  expect_area(s.p.view.area, {101, 201, 200, 100});
  for (auto [line, sample] : {std::pair{1, 1}, {1, 100}, {200, 1}, {37, 58}})
    EXPECT_EQ(s.pixel(101 + 200 - line, 201 + 100 - sample), origin(line, sample));
  s.p.device.fill_rectangle(101, 201, 200, 100, 0);
  s.run("REFRESH");
  EXPECT_EQ(s.pixel(300, 300), origin(1, 1));
}

// The corners of the bounds lie outside the turned picture.
TEST(RotateCommand, FortyFiveBlanksOrKeepsTheUncoveredCorners) {
  for (bool keep : {false, true}) {
    ImageSession s;
    s.fill_pattern();
    // No image is opened here, so the pattern goes into the refresh buffer and the area is set by
    // hand before ROTATE can work on them.
    s.p.refresh.capture_screen(s.p.device);
    s.p.view.area = {101, 201, 200, 100, 1, 1};
    s.run(keep ? "ROTATE 45 NOFILL" : "ROTATE 45");
    const ImageWindow a = s.p.view.area;
    // A 200 by 100 rectangle at 45 degrees needs about (200 + 100) * 0.707 = 212 each way; the
    // checks leave the exact rounding open.
    EXPECT_GT(a.lines, 200);
    EXPECT_GT(a.samples, 100);
    for (auto [line, sample] : {std::pair{a.first_line, a.first_sample},
                                {a.first_line + a.lines - 1, a.first_sample + a.samples - 1}})
      EXPECT_EQ(s.pixel(line, sample), keep ? s.pattern(line, sample) : 0) << keep;
    expect_kept(s, {a.first_line, a.first_sample, a.lines, a.samples});
  }
}

TEST(RotateCommand, AnglesOutsideTheTurnAndNoRefreshAreRefused) {
  struct Case {
    std::string command;
    bool refresh;
    const char* message;
  };
  // A null message means the command must stay silent; it must still leave the picture as it was.
  const Case cases[] = {
      {"ROTATE 0", true, nullptr},
      {"ROTATE 360", true, nullptr},
      {"ROTATE", true, nullptr},
      {"ROTATE -1", true, "Angle of rotation must be between 0 and 360"},
      {"ROTATE 361", true, "Angle of rotation must be between 0 and 360"},
      {"ROTATE 90", false, "Refresh Buffer must be turned on to do rotations"},
  };
  for (const Case& c : cases) {
    ImageSession s(testing::kVesa640);
    if (!c.refresh) s.p.refresh.release();
    show_tall_picture(s);
    // Drops whatever opening and displaying the image reported, so that only the tested command's
    // messages count.
    s.host.messages.clear();
    s.run(c.command);
    if (c.message)
      EXPECT_TRUE(s.host.shown(c.message)) << c.command;
    else
      EXPECT_TRUE(s.host.messages.empty()) << c.command;
    // Holds for refused and silent commands alike. The pixel checked below is level 128 unturned
    // and would be 174 after a quarter turn.
    expect_area(s.p.view.area, {101, 201, 200, 100});
    EXPECT_EQ(s.pixel(200, 260), origin(100, 60)) << c.command;
  }
}

TEST(RotateCommand, KeyStopsItWithTheOldPictureStillInTheRefreshBuffer) {
  ImageSession s;
  show_tall_picture(s);
  s.host.press_during_drawing('x', 3);
  s.run("ROTATE 90");
  expect_area(s.p.view.area, {101, 201, 200, 100});
  // Screen (153, 201) is picture (53, 1), level 124; a finished turn would have put 153 there. The
  // buffer is read before REFRESH, which then has to restore the old level on the screen.
  EXPECT_EQ(s.kept_run(153, 201, 1), std::vector<int>{origin(53, 1)});
  s.run("REFRESH");
  EXPECT_EQ(s.pixel(153, 201), origin(53, 1));
}

TEST(WindowCommand, TypedCornersMakeTheInsideTheArea) {
  ImageSession s;
  s.open(300, 300, 8, origin);
  s.run("DISPLAY");
  s.run("WINDOW L1 10 S1 10 L2 100 S2 200");
  expect_area(s.p.view.area, {11, 11, 89, 189});
  EXPECT_EQ(s.pixel(10, 10), 255);
  EXPECT_EQ(s.pixel(100, 150), 255);
  EXPECT_EQ(s.pixel(50, 200), 255);
  EXPECT_EQ(s.pixel(50, 201), origin(50, 201));
  // The processing commands now keep to the inside.
  s.run("DARKEN 300");
  EXPECT_EQ(s.pixel(11, 11), 0);
  EXPECT_EQ(s.pixel(99, 199), 0);
  EXPECT_EQ(s.pixel(101, 11), origin(101, 11));
  s.run("WINDOW CANCEL");
  expect_area(s.p.view.area, {1, 1, 300, 300});
  s.run("BRIGHTEN 300");
  // This pixel lies outside the cancelled window, so reaching 255 shows that the commands cover
  // the whole picture again.
  EXPECT_EQ(s.pixel(200, 250), 255);
}

TEST(WindowCommand, EqualOrOffScreenCorners) {
  struct Case {
    std::string command;
    Area expected;
  };
  // Corners sharing a line or a sample leave the old area alone. Those off the screen are pulled
  // to its edges, 1 to 480 and 1 to 640, leaving 478 by 638 inside. Adjacent corners give an empty
  // inside: 6 - 5 - 1 = 0.
  const Case cases[] = {
      {"WINDOW L1 10 S1 10 L2 10 S2 200", {1, 1, 300, 300}},
      {"WINDOW L1 10 S1 10 L2 100 S2 10", {1, 1, 300, 300}},
      {"WINDOW L1 -50 S1 -50 L2 9999 S2 9999", {2, 2, 478, 638}},
      {"WINDOW L1 5 S1 5 L2 6 S2 6", {6, 6, 0, 0}},
  };
  for (const Case& c : cases) {
    ImageSession s;
    s.open(300, 300, 8, origin);
    s.run("DISPLAY");
    s.run(c.command);
    expect_area(s.p.view.area, c.expected);
    // Nothing is checked afterwards: the command merely has to come through on each area, the one
    // of 0 by 0 included.
    s.run("ENHANCE MEAN 2");
  }
}

TEST(WindowCommand, CursorAndRubberBandWithKeys) {
  ImageSession s;
  s.open(300, 300, 8, origin);
  s.run("DISPLAY");
  // The cursor starts at the screen centre (240, 320): "." puts the first
  // corner there; two steps right and one down drag the box to (256, 352).
  s.host.type(".662.");
  s.run("WINDOW");
  expect_area(s.p.view.area, {241, 321, 15, 31});
  EXPECT_EQ(s.pixel(240, 330), 255);
  EXPECT_EQ(s.pixel(256, 352), 255);
  // Neither the cross of the first corner nor an earlier outline is left.
  EXPECT_EQ(s.pixel(240, 316), 0);
  EXPECT_EQ(s.pixel(236, 320), 0);
  EXPECT_EQ(s.pixel(244, 336), 0);
  EXPECT_EQ(s.pixel(200, 200), origin(200, 200));
}

TEST(WindowCommand, RubberBandWithTheMouse) {
  ImageSession s;
  s.open(300, 300, 8, origin);
  s.run("DISPLAY");
  s.p.state.mouse_present = true;
  s.host.mouse_is_present = true;
  // Moves are given as (samples, lines) from the screen centre: 320 - 220 = 100 and 240 - 200 =
  // 40. They are queued up before WINDOW runs.
  s.host.move_mouse(-220, -200);  // first corner to (40, 100)
  s.host.move_mouse(0, 0);
  s.host.move_mouse(0, 0, true);  // pressed: put down
  s.host.move_mouse(100, 60);     // drag to (100, 200)
  s.host.move_mouse(0, 0);
  s.host.move_mouse(0, 0, true);
  s.run("WINDOW");
  expect_area(s.p.view.area, {41, 101, 59, 99});
  EXPECT_EQ(s.pixel(40, 150), 255);
  EXPECT_EQ(s.pixel(70, 200), 255);
}

}  // namespace
}  // namespace vx
