// The vantix program run as a user runs it, headless, with a script on its input.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/child_process.h"
#include "platform/png_read.h"

namespace vx {
namespace {

using testing::ChildProcess;

TEST(VantixRun, VersionAndHelpStopBeforeAnythingStarts) {
  ChildProcess version({"--version"});
  run_to_end(version, "");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("VANTIX 7.7", 0), 0U) << version.out;

  ChildProcess help({"--help"});
  run_to_end(help, "");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  EXPECT_NE(help.out.find("--screenshot"), std::string::npos);
}

TEST(VantixRun, BadOptionsEndWithStatusTwoAndAUsageLine) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--bogus"}, {"--headless", "-x"}, {"--headless", "--screenshot"}}) {
    ChildProcess child(arguments);
    run_to_end(child, "EXIT\n");
    EXPECT_EQ(child.status, 2) << arguments.back();
    EXPECT_NE(child.err.find("Usage: vantix"), std::string::npos) << child.err;
    EXPECT_EQ(child.out, "") << "the program must not start";
  }
}

TEST(VantixRun, UnknownCommandIsInvalidAndExitEndsTheRun) {
  ChildProcess child({"--headless"});
  run_to_end(child, "XYZZY\nexit\nXYZZY\n");
  EXPECT_EQ(child.status, 0) << child.err;
  // One line per message, its trailing blank trimmed.
  std::size_t invalid = child.out.find("\nINVALID!\n");
  ASSERT_NE(invalid, std::string::npos) << child.out;
  EXPECT_EQ(child.out.find("INVALID!", invalid + 2), std::string::npos) << "nothing runs after EXIT";
}

TEST(VantixRun, ScreenshotShowsTheLastScreenThroughItsPalette) {
  std::string path = ::testing::TempDir() + "vantix_run_" + std::to_string(getpid()) + ".png";
  ChildProcess child({"--headless", "--screenshot", path});
  run_to_end(child, "EXIT\n");
  EXPECT_EQ(child.status, 0) << child.err;
  testing::RgbPicture picture = testing::read_png(path);
  std::remove(path.c_str());
  ASSERT_GT(picture.width, 0) << child.err;
  ASSERT_GT(picture.height, 0);
  ASSERT_EQ(picture.rgb.size(), static_cast<std::size_t>(picture.width * picture.height * 3));
  // The title screen is drawn in the highest level on black.
  bool drawn = false;
  for (std::uint8_t component : picture.rgb) drawn = drawn || component != 0;
  EXPECT_TRUE(drawn);
}

TEST(VantixRun, EndOfInputEndsTheRunAsQuitDoes) {
  ChildProcess child({"--headless"});
  run_to_end(child, "HELLO\n");
  EXPECT_EQ(child.status, 0) << child.err;
  EXPECT_FALSE(child.signalled);
}

TEST(VantixRun, CtrlCIsTheFatalStop) {
  ChildProcess child({"--headless"});
  // The program shows its first message once it is running and waits for a key.
  child.wait_for_output(10'000);
  child.send_signal(SIGINT);
  child.finish();
  EXPECT_FALSE(child.signalled);
  EXPECT_EQ(child.status, 2);
  EXPECT_NE(child.out.find("\nUser Aborted\n"), std::string::npos) << child.out;
}

}  // namespace
}  // namespace vx
