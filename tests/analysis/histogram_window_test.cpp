/*
 * Checks how the area to count is worked out, either from the limits a user asks for or from the
 * part of a picture visible on the screen. Both ways give the same kind of window, which one
 * helper compares with exact numbers and another with the edges of the image.
 */
#include "analysis/histogram_window.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

// The case tables fill these fields by position, so their order matters. The counted pair says how
// many lines and samples are read at the given step: 100 by 80 at step 3 counts 33 by 26.
struct Expected {
  std::int32_t first_line, first_sample, lines, samples, step, lines_counted, samples_counted;
};

void expect_window(const CountWindow& w, const Expected& e, const std::string& what) {
  EXPECT_EQ(w.first_line, e.first_line) << what;
  EXPECT_EQ(w.first_sample, e.first_sample) << what;
  EXPECT_EQ(w.lines, e.lines) << what;
  EXPECT_EQ(w.samples, e.samples) << what;
  EXPECT_EQ(w.subsample, e.step) << what;
  EXPECT_EQ(w.lines_counted, e.lines_counted) << what;
  EXPECT_EQ(w.samples_counted, e.samples_counted) << what;
}

// The last line and sample read stay inside the image.
void expect_inside(const CountWindow& w, Extent image, const std::string& what) {
  // An empty window may start outside the image, and its last counted line would have index -1.
  if (w.empty()) return;
  EXPECT_GE(w.first_line, 1) << what;
  EXPECT_GE(w.first_sample, 1) << what;
  EXPECT_LE(w.line_of(w.lines_counted - 1), image.lines) << what;
  EXPECT_LE(w.first_sample + w.samples - 1, image.samples) << what;
  EXPECT_LE((w.samples_counted - 1) * w.subsample, w.samples - 1) << what;
}

TEST(HistogramWindow, KeywordWindowIsCutToTheImage) {
  const Extent image{100, 80};
  struct Case {
    const char* what;
    ImageWindow asked;
    Expected expected;
  } cases[] = {
      {"whole image", {1, 1, 100, 80, 1}, {1, 1, 100, 80, 1, 100, 80}},
      {"step 3", {1, 1, 100, 80, 3}, {1, 1, 100, 80, 3, 33, 26}},
      {"past the last line and sample", {91, 71, 50, 50, 1}, {91, 71, 10, 10, 1, 10, 10}},
      {"huge NL and NS", {1, 1, INT32_MAX, INT32_MAX, 2}, {1, 1, 100, 80, 2, 50, 40}},
      {"SUB 0 counts as 1", {1, 1, 10, 10, 0}, {1, 1, 10, 10, 1, 10, 10}},
      {"negative SUB", {1, 1, 10, 10, -4}, {1, 1, 10, 10, 1, 10, 10}},
      {"SL and SS below 1", {0, -5, 10, 10, 1}, {1, 1, 10, 10, 1, 10, 10}},
      {"NL and NS below 1", {1, 1, 0, -3, 1}, {1, 1, 1, 1, 1, 1, 1}},
      {"NL smaller than SUB", {1, 1, 3, 80, 4}, {1, 1, 0, 0, 4, 0, 0}},
      {"starts below the image", {101, 1, 10, 10, 1}, {101, 1, 0, 0, 1, 0, 0}},
      {"starts right of the image", {1, 5000, 10, 10, 1}, {1, 5000, 0, 0, 1, 0, 0}},
      {"far past every edge",
       {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, 1},
       {INT32_MAX, INT32_MAX, 0, 0, 1, 0, 0}},
  };
  for (const auto& c : cases) {
    CountWindow w = requested_window(c.asked, image);
    expect_window(w, c.expected, c.what);
    expect_inside(w, image, c.what);
  }
}

TEST(HistogramWindow, DisplayedPartFollowsZoomStepAndTheScreenEdge) {
  const Extent image{400, 500};
  const Extent screen{480, 640};
  struct Case {
    const char* what;
    ImageWindow shown;
    ImageWindow on_screen;
    Expected expected;
  } cases[] = {
      {"one to one", {1, 1, 400, 500, 1, 1}, {1, 1}, {1, 1, 400, 500, 1, 400, 500}},
      {"step 2", {11, 21, 300, 400, 2, 1}, {1, 1}, {11, 21, 300, 400, 2, 150, 200}},
      {"zoom 2 runs off the screen", {1, 1, 400, 500, 1, 2}, {1, 1}, {1, 1, 240, 320, 1, 240, 320}},
      {"zoom 3 with an odd screen remainder",
       {1, 1, 400, 500, 1, 3},
       {1, 1},
       {1, 1, 160, 213, 1, 160, 213}},
      {"placed low and right", {1, 1, 400, 500, 1, 1}, {401, 601}, {1, 1, 80, 40, 1, 80, 40}},
      {"window past the image", {351, 451, 100, 100, 1, 1}, {1, 1}, {351, 451, 50, 50, 1, 50, 50}},
      {"nothing shown yet", {1, 1, 0, 0, 1, 1}, {1, 1}, {1, 1, 0, 0, 1, 0, 0}},
      {"placed off the screen", {1, 1, 100, 100, 1, 1}, {600, 1}, {1, 1, 0, 0, 1, 0, 0}},
      {"zero step and zoom count as 1", {1, 1, 10, 10, 0, 0}, {1, 1}, {1, 1, 10, 10, 1, 10, 10}},
  };
  for (const auto& c : cases) {
    CountWindow w = displayed_window(c.shown, c.on_screen, image, screen);
    expect_window(w, c.expected, c.what);
    expect_inside(w, image, c.what);
  }
}

}  // namespace
}  // namespace vx
