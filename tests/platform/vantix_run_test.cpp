// The vantix program run as a user runs it, headless, with a script on its input.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "imagefile/gif_fixtures.h"
#include "imagefile/image_fixtures.h"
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
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--bogus"},
                                                    {"--headless", "-x"},
                                                    {"--headless", "--screenshot"}}) {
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
  EXPECT_EQ(child.out.find("INVALID!", invalid + 2), std::string::npos)
      << "nothing runs after EXIT";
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

// Where the lit pixels of a band of screen lines lie.
struct LitBox {
  int top = 0, bottom = 0, left = 0, right = 0;  // 1-based; all 0 when nothing is lit
};

LitBox lit_box(const testing::RgbPicture& picture, int first_line, int last_line) {
  LitBox box;
  for (int line = first_line; line <= last_line; ++line) {
    for (int sample = 1; sample <= picture.width; ++sample) {
      auto at = static_cast<std::size_t>(((line - 1) * picture.width + sample - 1) * 3);
      // The highest level of the default spectrum is (224, 224, 224); the background (32, 32, 32).
      if (picture.rgb[at] < 128) continue;
      if (box.top == 0) box = {line, line, sample, sample};
      box.bottom = line;
      box.left = std::min(box.left, sample);
      box.right = std::max(box.right, sample);
    }
  }
  return box;
}

TEST(VantixRun, TitleScreenShowsItsFourTextsInTheirPlacesAndSizes) {
  testing::EnvironmentSetting vantix("VANTIX", "ega");  // 640 x 350: sizes 10, 8 and 6
  std::string path = ::testing::TempDir() + "vantix_title_" + std::to_string(getpid()) + ".png";
  ChildProcess child({"--headless", "--screenshot", path});
  run_to_end(child, "");
  EXPECT_EQ(child.status, 0) << child.err;
  testing::RgbPicture picture = testing::read_png(path);
  std::remove(path.c_str());
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 350);
  struct Text {
    const char* text;
    int line, sample, size;
  };
  // Capitals reach 100 font units above the base line and start 17 units right of the origin.
  for (const Text& t :
       {Text{"Welcome to VANTIX", 30, 50, 10}, Text{"The Image Display Program", 50, 40, 8},
        Text{"Version 7.7", 72, 80, 8}, Text{"Use HELP SET to see display options.", 120, 10, 6}}) {
    SCOPED_TRACE(t.text);
    LitBox box = lit_box(picture, t.line - 15, t.line + 5);
    auto width = static_cast<int>(std::string(t.text).size()) * t.size;
    EXPECT_EQ(box.top, t.line - 100 * t.size / 99);
    EXPECT_GE(box.bottom, t.line);
    EXPECT_LE(box.bottom, t.line + t.size / 2);
    EXPECT_EQ(box.left, t.sample + 17 * t.size / 99);
    EXPECT_GT(box.right, t.sample + width - t.size);
    EXPECT_LE(box.right, t.sample + width);
  }
}

TEST(VantixRun, EndOfInputEndsTheRunAsQuitDoes) {
  ChildProcess child({"--headless"});
  run_to_end(child, "HELLO\n");
  EXPECT_EQ(child.status, 0) << child.err;
  EXPECT_FALSE(child.signalled);
}

TEST(VantixRun, LastLineWithoutItsEndRuns) {
  ChildProcess child({"--headless"});
  run_to_end(child, "FILE NOSUCH.IMG");
  EXPECT_EQ(child.status, 0) << child.err;
  EXPECT_NE(child.out.find("Error opening file : NOSUCH.IMG"), std::string::npos) << child.out;
}

TEST(VantixRun, StrictEndsAtTheFirstErrorWithStatusThree) {
  const std::string missing = ::testing::TempDir() + "vx_no_such_dir/none.img";
  const std::string error = "Error opening file : " + missing + " (No such file or directory)";
  // Names of this process's own: other runs of the suite share the directory.
  const std::string own = std::to_string(getpid());
  // Its "Loading GIF into memory" notice is no error.
  const std::string gif = ::testing::TempDir() + "vx_strict_run_" + own + ".gif";
  testing::write_gif(gif, 16, 8, false);
  // Nothing reads it: writing the screenshot there would wait for ever.
  const std::string pipe = ::testing::TempDir() + "vx_strict_run_pipe_" + own + ".png";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // No label: FILE asks for the geometry.
  const std::string unlabelled = ::testing::TempDir() + "vx_strict_run_" + own + ".dat";
  std::ofstream(unlabelled) << std::string(64, 'x');
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string script;
    int status;
    std::string stderr_line;  // empty when nothing is expected there
    bool help_ran;            // the HELP after the failing command
  };
  const Case cases[] = {
      {"strict, failing FILE",
       {"--headless", "--strict"},
       "FILE " + missing + "\nHELP\nEXIT\n",
       3,
       "vantix: " + error + "\n",
       false},
      {"strict, unknown word",
       {"--headless", "--strict"},
       "ERASE\nXYZZY\nHELP\n",
       3,
       "vantix: INVALID! XYZZY\n",
       false},
      {"strict, no error", {"--headless", "--strict"}, "ERASE\nHELP\nEXIT\n", 0, "", true},
      {"strict, GIF", {"--headless", "--strict"}, "FILE " + gif + "\nHELP\nEXIT\n", 0, "", true},
      // Its "Please Wait, Building Browse File" is no error either.
      {"strict, BROWSE",
       {"--headless", "--strict"},
       "BROWSE " + gif + "\nHELP\nEXIT\n",
       0,
       "",
       true},
      {"GIF as start-up image", {"--headless", gif}, "HELP\nEXIT\n", 0, "", true},
      {"lenient, failing FILE", {"--headless"}, "FILE " + missing + "\nHELP\nEXIT\n", 0, "", true},
      // A time code with no CD-ROM drive ends the run, under --strict as a failure.
      {"strict, no CD-ROM drive",
       {"--headless", "--strict"},
       "FILE CD:00:02:00\nHELP\nEXIT\n",
       3,
       "vantix: MSCDEX not installed.\n",
       false},
      {"lenient, no CD-ROM drive", {"--headless"}, "FILE CD:00:02:00\nHELP\n", 0, "", false},
      {"lenient, missing start-up image", {"--headless", missing}, "HELP\nEXIT\n", 3, "", true},
      {"start-up image whose questions the input ends in",
       {"--headless", unlabelled},
       "8\n",
       3,
       "",
       false},
      {"strict, missing start-up image",
       {"--headless", "--strict", missing},
       "HELP\nEXIT\n",
       3,
       "vantix: " + error + "\n",
       false},
      {"unwritable screenshot",
       {"--headless", "--screenshot", ::testing::TempDir() + "vx_no_such_dir/x.png"},
       "HELP\nEXIT\n",
       3,
       "vantix: Cannot write ",
       true},
      {"screenshot to a pipe",
       {"--headless", "--screenshot", pipe},
       "HELP\nEXIT\n",
       3,
       "vantix: Cannot write " + pipe + "\n",
       true},
  };
  for (const Case& c : cases) {
    ChildProcess child(c.arguments);
    run_to_end(child, c.script);
    EXPECT_EQ(child.status, c.status) << c.name << "\n" << child.out << child.err;
    if (c.stderr_line.empty()) {
      EXPECT_EQ(child.err, "") << c.name;
    } else {
      EXPECT_EQ(child.err.rfind(c.stderr_line, 0), 0U) << c.name << "\n" << child.err;
    }
    EXPECT_EQ(child.out.find("The following commands are available") != std::string::npos,
              c.help_ran)
        << c.name << "\n"
        << child.out;
  }
  std::remove(gif.c_str());
  std::remove(pipe.c_str());
  std::remove(unlabelled.c_str());
}

TEST(VantixRun, CtrlCIsTheFatalStop) {
  ChildProcess child({"--headless"});
  // The program shows its first message once it is running and waits for a key.
  child.wait_for_output(10'000);
  child.send_signal(SIGINT);
  child.finish();
  EXPECT_FALSE(child.signalled);
  EXPECT_EQ(child.status, 2);
  // The message line left open is ended first; the stop has the last word.
  EXPECT_TRUE(child.out.ends_with("\n\nUser Aborted\n")) << child.out;
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// A loop that runs until a key takes the script's next byte as that key, and
// the end of the script as well, so a script can never hang in it.
TEST(VantixRun, PaletteCyclingEndsOnTheScriptsNextKey) {
  for (const char* script : {"PAL CYC 1\nxEXIT\n", "PAL CYC 2\n"}) {
    testing::ChildProcess child({"--headless"});
    run_to_end(child, script);
    EXPECT_EQ(child.status, 0) << script << child.err;
  }
}

}  // namespace
}  // namespace vx
