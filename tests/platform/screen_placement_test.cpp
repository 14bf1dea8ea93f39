#include "platform/sdl/screen_placement.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(ScreenPlacement, FillsOneAxisExactlyAndCentresOnTheOther) {
  struct Case {
    int screen_width, screen_height, out_width, out_height;
    int x, y, width, height;
    bool enlarged;
  } cases[] = {
      {1024, 768, 1900, 1040, 256, 0, 1387, 1040, true},  // 1.354 times, borders left and right
      {640, 480, 1280, 960, 0, 0, 1280, 960, true},       // twice, no border at all
      {640, 350, 1001, 999, 0, 226, 1001, 547, true},     // odd sizes: borders above and below
      {1024, 768, 1000, 700, 33, 0, 933, 700, false},     // shrunk to fit
      {1024, 768, 1024, 768, 0, 0, 1024, 768, true},      // one to one
      {320, 200, 1, 1, 0, 0, 1, 1, false},                // a window of one pixel
  };
  for (const Case& c : cases) {
    ScreenPlacement placement =
        place_screen(c.screen_width, c.screen_height, c.out_width, c.out_height);
    EXPECT_EQ(placement.x, c.x) << c.out_width << " x " << c.out_height;
    EXPECT_EQ(placement.y, c.y) << c.out_width << " x " << c.out_height;
    EXPECT_EQ(placement.width, c.width) << c.out_width << " x " << c.out_height;
    EXPECT_EQ(placement.height, c.height) << c.out_width << " x " << c.out_height;
    EXPECT_EQ(placement.enlarged(), c.enlarged) << c.out_width << " x " << c.out_height;
  }
}

TEST(ScreenPlacement, NothingToPlaceGivesAnEmptyRectangle) {
  for (ScreenPlacement placement : {place_screen(0, 768, 800, 600), place_screen(1024, 768, 0, 600),
                                    place_screen(1024, 768, 800, -1)}) {
    EXPECT_EQ(placement.width, 0);
    EXPECT_EQ(placement.height, 0);
    EXPECT_EQ(pixel_under(placement, 10, 10), (ScreenPixel{1, 1}));
  }
}

TEST(ScreenPlacement, PointerLandsOnThePixelDrawnUnderIt) {
  const ScreenPlacement wide = place_screen(1024, 768, 1900, 1040);
  const ScreenPlacement doubled = place_screen(640, 480, 1280, 960);
  const ScreenPlacement shrunk = place_screen(1024, 768, 1000, 700);
  const ScreenPlacement odd = place_screen(640, 350, 1001, 999);
  struct Case {
    const ScreenPlacement* placement;
    int x, y;
    ScreenPixel pixel;
  } cases[] = {
      // The first output pixel of the screen; the pointer at 700, 400 gives
      // floor(444.5 * 1024 / 1387) + 1 and floor(400.5 * 768 / 1040) + 1; the last.
      {&wide, 256, 0, {1, 1}},
      {&wide, 700, 400, {296, 329}},
      {&wide, 1642, 1039, {768, 1024}},
      // On the borders and outside the window: the nearest pixel of the edge.
      {&wide, 100, 500, {370, 1}},
      {&wide, 1899, -5, {1, 1024}},
      {&odd, 500, 225, {1, 321}},
      {&odd, 500, 226, {1, 321}},
      {&odd, 1000, 772, {350, 640}},
      // Both output pixels of a doubled pixel.
      {&doubled, 0, 0, {1, 1}},
      {&doubled, 1, 1, {1, 1}},
      {&doubled, 3, 2, {2, 2}},
      {&doubled, 1279, 959, {480, 640}},
      {&shrunk, 33, 0, {1, 1}},
      {&shrunk, 965, 699, {768, 1024}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pixel_under(*c.placement, c.x, c.y), c.pixel) << c.x << ", " << c.y;
}

}  // namespace
}  // namespace vx
