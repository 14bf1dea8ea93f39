#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "imagefile/image_fixtures.h"
#include "platform/child_process.h"
#include "platform/png_read.h"

namespace vx {
namespace {

// The run the README names: the bundled planet, shown whole on a 1024 x 768 screen.
TEST(SampleRun, PlanetIsShownHeadless) {
  const std::string planet = std::string(VX_BINARY_DIR) + "/samples/planet.img";
  if (!std::filesystem::exists(planet)) GTEST_SKIP() << "sample image not built";
  testing::EnvironmentSetting type{"VANTIX", "vesa"};
  const std::string shot = ::testing::TempDir() + "vx_planet_" + std::to_string(getpid()) + ".png";
  testing::ChildProcess child({"--headless", "--screenshot", shot, planet});
  testing::run_to_end(child, "DISPLAY\nEXIT\n");
  EXPECT_EQ(child.status, 0) << child.err;
  EXPECT_NE(child.out.find("Lines :  1024   Samples :  1024  Sample_Bits :  8"), std::string::npos)
      << child.out;
  testing::RgbPicture picture = testing::read_png(shot);
  std::remove(shot.c_str());
  ASSERT_EQ(picture.width, 1024);
  ASSERT_EQ(picture.height, 768);
  auto grey = [&](int line, int sample) {
    return picture
        .rgb[(static_cast<std::size_t>(line - 1) * 1024 + static_cast<std::size_t>(sample - 1)) *
             3];
  };
  EXPECT_GT(grey(400, 400), 100);  // the lit side of the disc
  EXPECT_EQ(grey(3, 3), 0);        // space
}

}  // namespace
}  // namespace vx
