/*
 * Checks window clipping and pixel containment, with coordinates that start at 1 and values at the
 * limits of 32-bit integers.
 */
#include "support/image_window.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace vx {
namespace {

TEST(ImageWindow, ClippingKeepsThePartInsideAndTheScale) {
  struct Case {
    const char* what;
    ImageWindow window;
    ImageWindow expected;
  };
  // Clipped to 480 lines by 640 samples.
  const Case cases[] = {
      {"inside", {11, 21, 100, 200, 2, 1}, {11, 21, 100, 200, 2, 1}},
      {"past the bottom right", {401, 601, 100, 100, 1, 3}, {401, 601, 80, 40, 1, 3}},
      {"above and left of the top", {-9, 0, 20, 20}, {1, 1, 10, 19}},
      {"below the screen", {481, 1, 10, 10}, {481, 1, 0, 10}},
      {"negative size", {1, 1, -5, 10}, {1, 1, 0, 10}},
      {"huge", {1, 1, INT32_MAX, INT32_MAX}, {1, 1, 480, 640}},
      {"far away", {INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX}, {1, INT32_MAX, 0, 0}},
  };
  for (const Case& c : cases) {
    const ImageWindow clipped = c.window.clipped_to(480, 640);
    EXPECT_EQ(clipped, c.expected) << c.what;
    EXPECT_EQ(clipped.empty(), c.expected.lines < 1 || c.expected.samples < 1) << c.what;
  }
}

TEST(ImageWindow, ContainsItsCornersAndNothingBeyond) {
  const ImageWindow w{10, 20, 5, 3};
  // Last is first plus size minus one: 10 + 5 - 1 = 14.
  EXPECT_EQ(w.last_line(), 14);
  EXPECT_EQ(w.last_sample(), 22);
  EXPECT_TRUE(w.contains(10, 20));
  EXPECT_TRUE(w.contains(14, 22));
  EXPECT_FALSE(w.contains(15, 22));
  EXPECT_FALSE(w.contains(14, 19));
  EXPECT_FALSE(ImageWindow{}.contains(1, 1)) << "an empty window holds no pixel";
  // The last line lies beyond the 32-bit range, so the sum needs a wider type.
  const ImageWindow wide{INT32_MAX, 1, INT32_MAX, 1};
  EXPECT_TRUE(wide.contains(std::int64_t{INT32_MAX} + 5, 1)) << "the last line does not overflow";
  EXPECT_EQ(ImageWindow::whole(480, 640), (ImageWindow{1, 1, 480, 640, 1, 1}));
}

}  // namespace
}  // namespace vx
