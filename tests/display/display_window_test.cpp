/*
 * Checks fit_display_window, which cuts a requested image window down to what both the image and
 * the screen can hold at a single zoom or subsample. Requests start as the whole image and each
 * case changes a few fields. A table pins exact results, a sweep over awkward values checks the
 * bounds that must hold whenever something is drawn, and the last test covers centring on the
 * cursor.
 */
#include "display/display_window.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

constexpr WindowLimits kImage1000On640x480{1000, 1000, 480, 640};

// Fields not set here keep the defaults of WindowRequest, so the result stands for a command
// without keywords.
WindowRequest whole_image(const WindowLimits& limits) {
  WindowRequest r;
  r.window.lines = limits.image_lines;
  r.window.samples = limits.image_samples;
  return r;
}

// What a fit must give, in this order.
struct Fit {
  // The cases fill this by position, so reordering the members would silently change what each
  // expected number means.
  std::int32_t start_line, start_sample, lines, samples, screen_line, screen_sample, lines_used,
      samples_used, subsample, zoom;
};

TEST(DisplayWindow, FitsTheImageToTheScreen) {
  struct Case {
    const char* what;
    WindowRequest request;
    WindowLimits limits;
    Fit expect;
  };
  // Builds a fresh request per case, so no change leaks into the next one. The callback must take
  // the request by reference, or its edits would be lost with the copy.
  auto with = [](auto change) {
    WindowRequest r = whole_image(kImage1000On640x480);
    change(r);
    return r;
  };
  const Case cases[] = {
      {"no keywords",
       with([](WindowRequest&) {}),
       kImage1000On640x480,
       {1, 1, 480, 640, 1, 1, 480, 640, 1, 1}},
      {"zoom 2 at line 100",
       with([](WindowRequest& r) {
         r.window.zoom = 2;
         r.screen_line = 100;
       }),
       kImage1000On640x480,
       {1, 1, 190, 320, 100, 1, 380, 640, 1, 2}},
      {"subsample wins over zoom",
       with([](WindowRequest& r) {
         // With SUB 2 in force the zoom falls back to 1. The 480 screen lines then cover 960 image
         // lines, while 1000 samples need 500 of the 640 across.
         r.window.zoom = 3;
         r.window.subsample = 2;
       }),
       kImage1000On640x480,
       {1, 1, 960, 1000, 1, 1, 480, 500, 2, 1}},
      {"subsample 3 reads a multiple of 3",
       with([](WindowRequest& r) { r.window.subsample = 3; }),
       kImage1000On640x480,
       {1, 1, 999, 999, 1, 1, 333, 333, 3, 1}},
      {"right from sample 1",
       with([](WindowRequest& r) {
         // Moving right by 640 from sample 1 starts at 641, which leaves 1000 - 641 + 1 = 360
         // samples to show.
         r.move = true;
         r.right = 640;
       }),
       kImage1000On640x480,
       {1, 641, 480, 360, 1, 1, 480, 360, 1, 1}},
      {"right past a narrow image is clamped",
       with([](WindowRequest& r) {
         r.move = true;
         r.right = 640;
         // Must match the 300 samples in this case's limits, because the request was built for a
         // wider image. The start of 641 is held at 300, leaving one sample.
         r.window.samples = 300;
       }),
       {1000, 300, 480, 640},
       {1, 300, 480, 1, 1, 1, 480, 1, 1, 1}},
      {"moves ignore SL and start from the last window",
       with([](WindowRequest& r) {
         r.window.first_line = 700;
         r.move = true;
         // The start is 300 - 100 = 200, whatever first_line says. Across, 50 - 80 = -30 is held
         // at 1.
         r.previous_start_line = 300;
         r.previous_start_sample = 50;
         r.up = 100;
         r.left = 80;
       }),
       kImage1000On640x480,
       {200, 1, 480, 640, 1, 1, 480, 640, 1, 1}},
      {"placement cuts at the screen edge",
       with([](WindowRequest& r) {
         // Counting the first line itself, 480 - 400 + 1 = 81 lines fit below, and 640 - 600 + 1 =
         // 41 samples fit to the right.
         r.screen_line = 400;
         r.screen_sample = 600;
       }),
       kImage1000On640x480,
       {1, 1, 81, 41, 400, 600, 81, 41, 1, 1}},
      {"SUB 0 and ZOOM -3 become 1",
       with([](WindowRequest& r) {
         r.window.subsample = 0;
         r.window.zoom = -3;
       }),
       kImage1000On640x480,
       {1, 1, 480, 640, 1, 1, 480, 640, 1, 1}},
      {"SL past the image starts at its last line (NL defaulted from SL)",
       with([](WindowRequest& r) {
         r.window.first_line = 9999;
         r.window.lines = 1000 - 9999 + 1;
       }),
       kImage1000On640x480,
       {1000, 1, 0, 640, 1, 1, 0, 640, 1, 1}},
      {"SL past the image with NL given shows the last line",
       with([](WindowRequest& r) {
         r.window.first_line = 9999;
         r.window.lines = 10;
       }),
       kImage1000On640x480,
       {1000, 1, 1, 640, 1, 1, 1, 640, 1, 1}},
      {"NL -1 draws nothing",
       with([](WindowRequest& r) { r.window.lines = -1; }),
       kImage1000On640x480,
       {1, 1, 0, 640, 1, 1, 0, 640, 1, 1}},
      {"DSL below the screen draws nothing",
       with([](WindowRequest& r) { r.screen_line = 5000; }),
       kImage1000On640x480,
       {1, 1, 0, 640, 5000, 1, 0, 640, 1, 1}},
      {"DSL 0 starts at the top line",
       with([](WindowRequest& r) {
         r.screen_line = 0;
         r.screen_sample = -7;
       }),
       kImage1000On640x480,
       {1, 1, 480, 640, 1, 1, 480, 640, 1, 1}},
      {"huge zoom leaves nothing to draw",
       with([](WindowRequest& r) { r.window.zoom = 30000; }),
       kImage1000On640x480,
       {1, 1, 0, 0, 1, 1, 0, 0, 1, 30000}},
      {"small image, zoom 4",
       with([](WindowRequest& r) {
         r.window.zoom = 4;
         r.window.lines = 20;
         r.window.samples = 30;
       }),
       {20, 30, 480, 640},
       {1, 1, 20, 30, 1, 1, 80, 120, 1, 4}},
  };
  for (const auto& c : cases) {
    DisplayWindow w = fit_display_window(c.request, c.limits);
    EXPECT_EQ(w.image.first_line, c.expect.start_line) << c.what;
    EXPECT_EQ(w.image.first_sample, c.expect.start_sample) << c.what;
    EXPECT_EQ(w.image.lines, c.expect.lines) << c.what;
    EXPECT_EQ(w.image.samples, c.expect.samples) << c.what;
    EXPECT_EQ(w.screen.first_line, c.expect.screen_line) << c.what;
    EXPECT_EQ(w.screen.first_sample, c.expect.screen_sample) << c.what;
    EXPECT_EQ(w.screen.lines, c.expect.lines_used) << c.what;
    EXPECT_EQ(w.screen.samples, c.expect.samples_used) << c.what;
    EXPECT_EQ(w.screen.subsample, c.expect.subsample) << c.what;
    EXPECT_EQ(w.screen.zoom, c.expect.zoom) << c.what;
    // Image and screen windows both carry the scale, and the two copies must agree.
    EXPECT_EQ(w.image.subsample, w.screen.subsample) << c.what << ": one scale for both";
    EXPECT_EQ(w.image.zoom, w.screen.zoom) << c.what << ": one scale for both";
  }
}

TEST(DisplayWindow, WindowNeverLeavesImageOrScreen) {
  // Pairs of these reach below, onto and past the edges of the image (1000) and the screen (480
  // and 640).
  const std::int32_t values[] = {-30000, -1, 0, 1, 2, 7, 479, 480, 640, 999, 1000, 1001, 30000};
  for (std::int32_t a : values)
    for (std::int32_t b : values) {
      WindowRequest r = whole_image(kImage1000On640x480);
      r.window.first_line = a;
      r.window.first_sample = b;
      r.window.lines = b;
      r.window.samples = a;
      r.screen_line = b;
      r.screen_sample = a;
      // Values from 1 to 49 double as a scale, here 1, 2 and 7. Others would mostly leave nothing
      // to draw or hide the edge under test.
      r.window.zoom = a > 0 && a < 50 ? a : 1;
      r.window.subsample = b > 0 && b < 50 ? b : 1;
      DisplayWindow w = fit_display_window(r, kImage1000On640x480);
      // An empty window may keep a start outside the screen, as DSL 5000 does above, so the bounds
      // apply just to windows that draw something.
      if (w.screen.lines == 0 || w.screen.samples == 0) continue;
      EXPECT_GE(w.image.first_line, 1);
      EXPECT_LE(w.image.first_line + w.image.lines - 1, 1000) << a << " " << b;
      EXPECT_LE(w.image.first_sample + w.image.samples - 1, 1000) << a << " " << b;
      EXPECT_GE(w.screen.first_line, 1);
      EXPECT_LE(w.screen.first_line + w.screen.lines - 1, 480) << a << " " << b;
      EXPECT_LE(w.screen.first_sample + w.screen.samples - 1, 640) << a << " " << b;
      // The last screen sample must still read inside the image window. With 333 samples at SUB 3
      // its offset is 332 * 3 = 996, within 999. The products are taken in 64 bits.
      EXPECT_LE(std::int64_t{w.screen.samples - 1} * w.screen.subsample,
                w.image.samples * std::int64_t{w.screen.zoom});
    }
}

TEST(DisplayWindow, CentresOnTheCursor) {
  WindowRequest r = whole_image(kImage1000On640x480);
  r.center = true;
  r.cursor_image_line = 600;
  r.cursor_image_sample = 500;
  r.window.zoom = 2;
  DisplayWindow w = fit_display_window(r, kImage1000On640x480);
  EXPECT_EQ(w.image.lines, 240);
  EXPECT_EQ(w.image.samples, 320);
  // Half of the 240 lines go above the cursor: 600 - 120 = 480. On the screen the cursor is then
  // at (600 - 480) * 2 + 1 = 241.
  EXPECT_EQ(w.image.first_line, 480);
  EXPECT_EQ(w.image.first_sample, 340);
  EXPECT_EQ(w.cursor_screen_line, 241);
  EXPECT_EQ(w.cursor_screen_sample, 321);

  r.cursor_image_line = -1;  // no CURSOR yet: centring is skipped
  // The sample is still 500, so a negative line alone is enough to skip centring.
  EXPECT_FALSE(fit_display_window(r, kImage1000On640x480).cursor_screen_line.has_value());
}

}  // namespace
}  // namespace vx
