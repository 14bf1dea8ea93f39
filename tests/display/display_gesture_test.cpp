/*
 * Checks how display_line_for turns a wheel or drag gesture, together with the state the last
 * display left, into the text of the next DISPLAY command, or into an empty string when the view
 * would not change. Small helpers build the states and gestures, and one fixed screen size goes
 * with them. Early tests compare exact text; the last feeds extreme 32-bit values and reads the
 * start line and sample back out of the text to check their range.
 */
#include "display/display_gesture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace vx {
namespace {

constexpr int kScreenLines = 768;
constexpr int kScreenSamples = 1024;

// The state a display leaves: its window of the image and where it went.
DisplayState shown(std::int32_t image_lines, std::int32_t image_samples, ImageWindow image,
                   ImageWindow screen) {
  DisplayState view;
  view.image_lines = image_lines;
  view.image_samples = image_samples;
  view.shown = image;
  view.screen = screen;
  return view;
}

// A wheel gesture has no travel, so one pixel serves as both its start and its end. Positive steps
// magnify, negative steps reduce.
PointerGesture wheel(int steps, ScreenPixel at) {
  return {PointerGesture::Kind::kWheel, steps, at, at};
}
PointerGesture drag(ScreenPixel from, ScreenPixel to) {
  return {PointerGesture::Kind::kDrag, 0, from, to};
}

TEST(DisplayGesture, WheelAndDragGiveTheDisplayThatKeepsThePointedPlace) {
  // 1000 lines of 2000 samples fitted at SUB 2, centred; the same at 1:1 from
  // line 33, sample 477; 100 x 100 fitted at ZOOM 7.
  const DisplayState large_fit =
      shown(1000, 2000, {1, 1, 1000, 2000, 2, 1}, {135, 13, 500, 1000, 2, 1});
  const DisplayState large_full =
      shown(1000, 2000, {33, 477, 768, 1024, 1, 1}, {1, 1, 768, 1024, 1, 1});
  const DisplayState small_fit = shown(100, 100, {1, 1, 100, 100, 1, 7}, {35, 163, 700, 700, 1, 7});
  const DisplayState small_plain = shown(100, 100, {1, 1, 100, 100, 1, 1}, {1, 1, 100, 100, 1, 1});
  struct Case {
    const char* what;
    const DisplayState* view;
    PointerGesture gesture;
    // DSL and DSS are left out when they are 1: dragging the fitted picture up by 100 takes 35 to
    // -65, which is held at 1, so DSS 263 stands alone.
    const char* line;
  } cases[] = {
      // Image line 1 + (300.5 - 135) * 2 = 332 stays under line 300.
      {"wheel in from SUB 2", &large_fit, wheel(1, {300, 500}), "DISPLAY SL 33 SS 477"},
      {"two steps in", &large_fit, wheel(2, {300, 500}), "DISPLAY ZOOM 2 SL 182 SS 726"},
      {"SUB 2 shows it all already", &large_fit, wheel(-1, {300, 500}), ""},
      {"wheel out to SUB 2", &large_full, wheel(-1, {300, 500}),
       "DISPLAY SUB 2 SL 1 SS 1 DSL 135 DSS 13"},
      {"in at the last corner", &large_full, wheel(1, {768, 1024}), "DISPLAY ZOOM 2 SL 417 SS 989"},
      {"drag pans with the pointer", &large_full, drag({300, 500}, {310, 450}),
       "DISPLAY SL 23 SS 527"},
      {"drag stops at the last line", &large_full, drag({300, 500}, {1, 1}),
       "DISPLAY SL 233 SS 976"},
      {"drag stops at its start", &large_full, drag({1, 1}, {700, 1000}), "DISPLAY SL 1 SS 1"},
      {"a fitted picture stays whole", &small_fit, wheel(-1, {400, 500}),
       "DISPLAY ZOOM 6 SL 1 SS 1 DSL 87 DSS 211"},
      {"drag moves it on the screen", &small_fit, drag({400, 500}, {300, 600}),
       "DISPLAY ZOOM 7 SL 1 SS 1 DSS 263"},
      {"out from 1 stops at 1 when all is shown", &small_plain, wheel(-3, {50, 50}), ""},
      {"in from 1", &small_plain, wheel(1, {50, 50}), "DISPLAY ZOOM 2 SL 1 SS 1"},
      {"drag that cannot move", &small_plain, drag({1, 1}, {1, 30}), "DISPLAY SL 1 SS 1 DSS 30"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(display_line_for(c.gesture, *c.view, kScreenLines, kScreenSamples), c.line) << c.what;
}

TEST(DisplayGesture, WheelStopsAtTheLastZoom) {
  const DisplayState view =
      shown(1000, 2000, {1, 1, 48, 64, 1, kMostWheelZoom}, {1, 1, 768, 1024, 1, kMostWheelZoom});
  EXPECT_EQ(display_line_for(wheel(1, {10, 10}), view, kScreenLines, kScreenSamples), "");
  // Five steps from ZOOM 12 would make 17 and are held at 16. The closing space in the compared
  // prefix keeps a longer number such as 160 from matching.
  EXPECT_EQ(display_line_for(wheel(5, {10, 10}),
                             shown(1000, 2000, {1, 1, 64, 85, 1, 12}, {1, 1, 768, 1020, 1, 12}),
                             kScreenLines, kScreenSamples)
                .substr(0, 16),
            "DISPLAY ZOOM 16 ");
}

TEST(DisplayGesture, NothingShownOrNothingMovedGivesNoLine) {
  const DisplayState none;
  EXPECT_EQ(display_line_for(wheel(1, {10, 10}), none, kScreenLines, kScreenSamples), "");
  const DisplayState at_start = shown(1000, 2000, {1, 1, 768, 1024, 1, 1}, {1, 1, 768, 1024, 1, 1});
  EXPECT_EQ(display_line_for(drag({10, 10}, {20, 20}), at_start, kScreenLines, kScreenSamples), "");
  // A subsample past the whole image's is not pushed further out.
  const DisplayState far_out = shown(100, 100, {1, 1, 100, 100, 8, 1}, {1, 1, 12, 12, 8, 1});
  EXPECT_EQ(display_line_for(wheel(-1, {5, 5}), far_out, kScreenLines, kScreenSamples), "");
  EXPECT_EQ(display_line_for(wheel(1, {5, 5}), far_out, kScreenLines, kScreenSamples),
            "DISPLAY SUB 7 SL 1 SS 1");
}

TEST(DisplayGesture, ExtremeStatesGiveALineInsideTheImage) {
  constexpr std::int32_t kMost = INT32_MAX;
  constexpr std::int32_t kLeast = INT32_MIN;
  const DisplayState states[] = {
      shown(kMost, kMost, {kMost, kLeast, kMost, kMost, kMost, 1}, {kLeast, kMost, 1, 1, kMost, 1}),
      shown(kMost, 3, {kLeast, kMost, 1, 1, 1, kMost}, {kMost, kLeast, 5, 5, 1, kMost}),
      shown(7, kMost, {1, 1, 7, 7, kMost, kMost}, {1, 1, 1, 1, kMost, kMost}),
  };
  const PointerGesture gestures[] = {wheel(INT32_MIN, {1, 1}), wheel(INT32_MAX, {768, 1024}),
                                     drag({1, 1}, {768, 1024}), drag({768, 1024}, {1, 1})};
  for (const DisplayState& view : states)
    for (const PointerGesture& gesture : gestures) {
      const std::string line = display_line_for(gesture, view, kScreenLines, kScreenSamples);
      if (line.empty()) continue;
      // Wider than the 32-bit fields, so a number that outgrew them is read as written and fails
      // the range checks below.
      long long first_line = 0;
      long long first_sample = 0;
      // The leading space keeps the search from stopping at DSL.
      const std::size_t sl = line.find(" SL ");
      ASSERT_NE(sl, std::string::npos) << line;
      ASSERT_EQ(std::sscanf(line.c_str() + sl, " SL %lld SS %lld", &first_line, &first_sample), 2)
          << line;
      EXPECT_GE(first_line, 1) << line;
      EXPECT_LE(first_line, view.image_lines) << line;
      EXPECT_GE(first_sample, 1) << line;
      EXPECT_LE(first_sample, view.image_samples) << line;
    }
}

}  // namespace
}  // namespace vx
