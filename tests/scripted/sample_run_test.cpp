#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "imagefile/image_fixtures.h"
#include "platform/child_process.h"
#include "platform/png_read.h"

namespace vx {
namespace {

struct SampleShot {
  int status = 0;
  std::string out;
  std::string err;
  testing::RgbPicture picture;
  // The red component at a screen position counted from 1.
  [[nodiscard]] int grey(int line, int sample) const {
    return picture
        .rgb[(static_cast<std::size_t>(line - 1) * static_cast<std::size_t>(picture.width) +
              static_cast<std::size_t>(sample - 1)) *
             3];
  }
};

SampleShot run_sample(const std::string& startup, const std::string& input) {
  testing::EnvironmentSetting type{"VANTIX", "vesa"};
  const std::string shot = ::testing::TempDir() + "vx_planet_" + std::to_string(getpid()) + ".png";
  testing::ChildProcess child({"--headless", "--screenshot", shot, startup});
  testing::run_to_end(child, input);
  SampleShot result{child.status, child.out, child.err, testing::read_png(shot)};
  std::remove(shot.c_str());
  return result;
}

// The bundled planet, shown whole on a 1024 x 768 screen.
TEST(SampleRun, PlanetIsShownHeadless) {
  const std::string planet = std::string(VX_BINARY_DIR) + "/samples/planet.img";
  if (!std::filesystem::exists(planet)) GTEST_SKIP() << "sample image not built";
  SampleShot shot = run_sample(planet, "DISPLAY\nEXIT\n");
  EXPECT_EQ(shot.status, 0) << shot.err;
  EXPECT_NE(shot.out.find("Lines :  1024   Samples :  1024  Sample_Bits :  8"), std::string::npos)
      << shot.out;
  ASSERT_EQ(shot.picture.width, 1024);
  ASSERT_EQ(shot.picture.height, 768);
  EXPECT_GT(shot.grey(400, 400), 100);  // the lit side of the disc
  EXPECT_EQ(shot.grey(3, 3), 0);        // space
}

// The run the README names: its start-up batch file shows the planet subsampled.
TEST(SampleRun, StartUpFileShowsThePlanetWithoutATypedCommand) {
  const std::string startup = std::string(VX_BINARY_DIR) + "/samples/planet.cmd";
  if (!std::filesystem::exists(startup)) GTEST_SKIP() << "sample start-up file not made";
  SampleShot shot = run_sample(startup, "EXIT\n");
  EXPECT_EQ(shot.status, 0) << shot.err;
  ASSERT_EQ(shot.picture.width, 1024);
  ASSERT_EQ(shot.picture.height, 768);
  EXPECT_GT(shot.grey(200, 200), 100);  // the lit side of the disc, half size
  EXPECT_EQ(shot.grey(600, 800), 0);    // beyond the 512 x 512 picture
}

}  // namespace
}  // namespace vx
