// What users read: README's first session runs as written, and the manual
// pages render cleanly.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "imagefile/image_fixtures.h"
#include "platform/png_read.h"

namespace vx {
namespace {

std::string read_text(const std::string& path) {
  // A file that cannot be opened gives an empty string, the same as an empty file.
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The shell command README gives for the first session, from its first line
// to the end of its here-document, with build/ standing for this build.
std::string first_session_command() {
  const std::string readme = read_text(std::string(VX_SOURCE_DIR) + "/README.md");
  // Must match the README line letter for letter. If either is edited alone, the search fails, the
  // function returns an empty string and the test stops at its first assertion.
  const std::string start = "build/vantix --headless --strict --screenshot session.png <<'END'\n";
  const std::size_t from = readme.find(start);
  if (from == std::string::npos) return {};
  const std::size_t to = readme.find("\nEND\n", from);
  if (to == std::string::npos) return {};
  // The 5 takes in the closing END line with both its line breaks, which the shell needs to finish
  // the here-document.
  std::string command = readme.substr(from, to + 5 - from);
  for (std::size_t at = 0; (at = command.find("build/", at)) != std::string::npos;) {
    const std::string build = std::string(VX_BINARY_DIR) + "/";
    command.replace(at, 6, build);
    // Goes on after the inserted path, since the build directory may itself contain "build/" and
    // would otherwise be replaced again without end.
    at += build.size();
  }
  return command;
}

TEST(UserDocuments, ReadmeFirstSessionRunsAsWritten) {
  const std::string command = first_session_command();
  ASSERT_NE(command, "") << "README holds no first session script";
  if (!std::filesystem::exists(std::string(VX_BINARY_DIR) + "/samples/planet16.img"))
    GTEST_SKIP() << "sample image not built";
  testing::ScratchDirectory dir;
  std::ofstream(dir.file("session.sh")) << command;
  // The vesa type fixes the screen at 1024 x 768, which the picture sizes checked below depend on.
  // The files named in the session land in the scratch directory because the shell changes to it
  // first.
  const std::string run = "cd '" + dir.path() +
                          "' && VANTIX=vesa DISPLAY= WAYLAND_DISPLAY= bash session.sh "
                          "> transcript.txt 2> errors.txt";
  const int status = std::system(run.c_str());
  const std::string transcript = read_text(dir.file("transcript.txt"));
  // The exit status means something only if the shell ended normally, so this has to hold before
  // it is read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << transcript << read_text(dir.file("errors.txt"));
  EXPECT_NE(transcript.find("Command: CURSOR\n"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("Image saved to file planet.png\n"), std::string::npos) << transcript;
  testing::IndexedPicture saved = testing::read_indexed_png(dir.file("planet.png"));
  EXPECT_EQ(saved.width, 1024);
  EXPECT_EQ(saved.height, 768);
  EXPECT_EQ(testing::read_png(dir.file("session.png")).width, 1024);
}

TEST(UserDocuments, ManualPagesRenderWithoutWarnings) {
  if (std::system("command -v groff > /dev/null 2>&1") != 0) GTEST_SKIP() << "groff missing";
  testing::ScratchDirectory dir;
  for (const char* page : {"vantix.1", "subimage.1"}) {
    const std::string path = std::string(VX_SOURCE_DIR) + "/man/" + page;
    // The -P options make the terminal driver leave out overstrikes for bold and underline; with
    // them, backspaces between the letters would hide the heading searched for below.
    const std::string render = "groff -ww -man -Tutf8 -P-cbou '" + path + "' > '" +
                               dir.file("page.txt") + "' 2> '" + dir.file("warnings.txt") + "'";
    EXPECT_EQ(std::system(render.c_str()), 0) << page;
    // groff can warn and still exit with 0, so the warnings file is checked as well as the status.
    EXPECT_EQ(read_text(dir.file("warnings.txt")), "") << page;
    EXPECT_NE(read_text(dir.file("page.txt")).find("EXIT STATUS"), std::string::npos) << page;
  }
}

}  // namespace
}  // namespace vx
