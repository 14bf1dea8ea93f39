/*
 * Checks that STRETCH sets a grey ramp in the device's palette and leaves the pixels and the
 * view's dn_low and dn_high as they were.
 */
#include "display/grey_ramp.h"

#include <gtest/gtest.h>

#include "display/device.h"
#include "display/screen_fixture.h"

namespace vx {
namespace {

using testing::ScreenFixture;

TEST(StretchCommand, GreyRampBetweenLowAndHigh) {
  struct Case {
    const char* command;
    int type;
    std::vector<std::pair<int, int>> level_grey;
  };
  // The greys of the first two cases fit (level - low) * 256 / (high - low + 1), cut to a whole
  // number: 64 * 256 / 129 gives 127. HIGH itself thus gets 254 and only levels above it 255.
  // Limits outside the device's levels, such as 300 or -4, leave the full ramp's end values.
  const Case cases[] = {
      {"STRETCH LOW 10 HIGH 137", testing::kVesa640,
       {{0, 0}, {9, 0}, {10, 0}, {11, 2}, {137, 254}, {138, 255}, {255, 255}}},
      {"STRETCH HIGH 128", testing::kVesa640, {{0, 0}, {64, 127}, {127, 252}, {128, 254}, {129, 255}, {200, 255}}},
      {"STRETCH DNLOW 10 DNHIGH 137", testing::kVesa640, {{10, 0}, {11, 2}, {138, 255}}},
      {"STRETCH", testing::kVga, {{0, 0}, {1, 16}, {15, 240}}},
      {"STRETCH HIGH 99 LOW -4", testing::kVga, {{0, 0}, {15, 240}}},
      {"STRETCH LOW 300", testing::kVesa640, {{0, 0}, {255, 255}}},
      {"STRETCH LOW 8 HIGH 7", testing::kVesa640, {{0, 0}, {7, 0}, {8, 0}, {9, 255}}},
      {"STRETCH LOW 200 HIGH 100", testing::kVesa640, {{0, 255}, {200, 0}, {255, 0}}},
  };
  for (const auto& c : cases) {
    ScreenFixture f(c.type);
    f.run(c.command);
    for (auto [level, grey] : c.level_grey) {
      Rgb entry = f.p.device.palette_in_force()[static_cast<std::size_t>(level)];
      EXPECT_EQ(entry, (Rgb{std::uint8_t(grey), std::uint8_t(grey), std::uint8_t(grey)}))
          << c.command << " level " << level;
    }
  }
}

TEST(StretchCommand, LevelsOnTheScreenStay) {
  ScreenFixture f;
  f.fill_pattern();
  f.run("STRETCH LOW 10 HIGH 20");
  // The level here is 364 % 256 = 108, far above HIGH, so a stretch applied to the pixels would
  // change it.
  EXPECT_EQ(f.pixel(33, 44), f.pattern(33, 44));
  EXPECT_EQ(f.p.view.dn_low, 0);
  EXPECT_EQ(f.p.view.dn_high, 255);
}

}  // namespace
}  // namespace vx
