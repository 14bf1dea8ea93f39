/*
 * Checks the profile of levels along a line between two points of the screen. Tracing reads the
 * levels from the device; drawing then plots them and marks the line over the picture. The trace
 * must come first, since the drawn line replaces the levels it reads.
 */
#include "analysis/profile.h"

#include <gtest/gtest.h>

#include "display/device.h"

namespace vx {
namespace {

// 640 x 480: base line 435, left 60, height 160, width 490.
constexpr int kBase = 435;
// Line numbers grow downwards, so the highest level stands at 435 - 160 = 275.
constexpr int kTop = kBase - 160;

Device screen() {
  Device device;
  device.set_type(20);
  device.set_graphics_mode();
  return device;
}

// Line 100 rises one level every third sample.
void ramp(Device& device) {
  for (int sample = 1; sample <= device.samples(); ++sample)
    device.write_pixel(100, sample, static_cast<std::uint8_t>(sample / 3));
}

// A width of 490 allows 245 steps, and reading both ends gives 246 levels.
TEST(ProfileTrace, ALongLineTakesNoMoreStepsThanHalfThePlotWidth) {
  Device device = screen();
  ramp(device);
  ProfileTrace trace = trace_profile(device, {100, 70}, {100, 570});
  EXPECT_EQ(trace.length, 500);
  ASSERT_EQ(trace.levels.size(), 246u);
  EXPECT_EQ(trace.levels[1], 72 / 3);  // 500 / 245 samples a step, rounded
  EXPECT_EQ(trace.levels[10], 90 / 3);
  EXPECT_EQ(trace.minimum, 70 / 3);
  EXPECT_EQ(trace.maximum, 570 / 3);
}

// 3 lines down and 4 samples across make a length of 5, so 5 steps and 6 levels.
TEST(ProfileTrace, AShortLineTakesOneStepAPixel) {
  Device device = screen();
  ProfileTrace trace = trace_profile(device, {10, 10}, {13, 14});
  EXPECT_EQ(trace.length, 5);
  EXPECT_EQ(trace.levels.size(), 6u);
}

// Levels are stretched over the plot height: (30 - 23) * 160 / (190 - 23) is 6.7, drawn 7 lines
// above the base.
TEST(ProfilePlot, PointsStandAtTheirStepAndLevel) {
  Device device = screen();
  ramp(device);
  draw_profile(device, trace_profile(device, {100, 70}, {100, 570}));
  // Step 10: level 30 of 23..190 at 60 + 20; the last step at the top right.
  EXPECT_EQ(device.read_pixel(kBase - 7, 80), 255);
  EXPECT_EQ(device.read_pixel(kTop, 550), 255);
  EXPECT_EQ(device.read_pixel(100, 300), 255);  // the line over the picture
}

// The lowest and highest level are both 9, so there is no range to divide by.
TEST(ProfilePlot, AUniformAreaIsAFlatLineOnTheBase) {
  Device device = screen();
  device.fill_rectangle(1, 1, 200, 640, 9);
  draw_profile(device, trace_profile(device, {100, 70}, {100, 570}));
  for (int sample = 60; sample <= 550; ++sample) EXPECT_EQ(device.read_pixel(kBase, sample), 255);
  for (int line = kTop + 1; line < kBase; ++line)
    for (int sample = 66; sample < 550; ++sample)
      ASSERT_EQ(device.read_pixel(line, sample), 0) << line << " " << sample;
}

}  // namespace
}  // namespace vx
