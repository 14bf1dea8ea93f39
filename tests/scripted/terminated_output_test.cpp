// SIGTERM or SIGHUP at any moment of a SAVE or of subimage, or a disk that
// fills up: the target is still the earlier file or the complete new one, no
// temporary file stays, and messages name the file the user gave.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "imagefile/image_fixtures.h"
#include "platform/child_process.h"
#include "scripted/image_session.h"

namespace vx {
namespace {

using testing::ChildProcess;
using testing::file_text;

constexpr int kKills = 8;

class TerminatedOutput : public ::testing::Test {
 protected:
  TerminatedOutput() {
    std::filesystem::current_path(scratch_.path());
    std::vector<std::uint8_t> data(static_cast<std::size_t>(kLines * kSamples));
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7 % 251);
    scratch_.write("BIG.IMG", testing::labelled_file(testing::image_label(kLines, kSamples, 8),
                                                     testing::kLabelBytes, data));
  }
  ~TerminatedOutput() override { std::filesystem::current_path(before_); }

  // Runs the program fed input, signalled at a random moment of its first
  // max_ms after its first output; then checks what it left.
  void kill_runs(const char* program, const std::vector<std::string>& arguments,
                 const std::string& input, int max_ms, const std::string& complete) {
    std::mt19937 random(20);
    std::uniform_int_distribution<int> moment_ms(0, max_ms);
    for (int kill = 0; kill < kKills; ++kill) {
      SCOPED_TRACE(kill);
      scratch_.write("OUT.IMG", {'o', 'l', 'd'});
      ChildProcess child(arguments, program);
      child.write_input(input);
      child.close_input();
      child.wait_for_output(10'000);
      std::this_thread::sleep_for(std::chrono::milliseconds(moment_ms(random)));
      child.send_signal(kill % 2 == 0 ? SIGTERM : SIGHUP);
      child.finish();
      std::string left = file_text("OUT.IMG");
      EXPECT_TRUE(left == "old" || left == complete) << left.size() << " bytes";
      for (const auto& entry : std::filesystem::directory_iterator(scratch_.path()))
        EXPECT_FALSE(entry.path().string().ends_with(".partial")) << entry.path();
    }
  }

  static constexpr int kLines = 3000;
  static constexpr int kSamples = 3000;
  testing::ScratchDirectory scratch_;
  std::filesystem::path before_ = std::filesystem::current_path();
  testing::EnvironmentSetting display_{"VANTIX", "vesa"};
};

TEST_F(TerminatedOutput, SaveLeavesTheOldFileOrTheWholeNewOne) {
  const std::string save = "SAVE OUT.IMG SL 40 NL 700\n";
  std::string input = "FILE BIG.IMG\nDISPLAY\nSAVE REF.IMG SL 40 NL 700\n";
  for (int round = 0; round < 20; ++round) input += save;
  ChildProcess reference({"--headless"});
  run_to_end(reference, input);
  const std::string complete = file_text("REF.IMG");
  ASSERT_EQ(file_text("OUT.IMG"), complete);
  kill_runs("vantix", {"--headless"}, input, 150, complete);
}

TEST_F(TerminatedOutput, SubimageLeavesTheOldFileOrTheWholeNewOne) {
  const std::string input = "BIG.IMG\nOUT.IMG\n\n\n\n\n\n\n";
  ChildProcess reference({}, "subimage");
  run_to_end(reference, input);
  ASSERT_EQ(reference.status, 0) << reference.out;
  const std::string complete = file_text("OUT.IMG");
  kill_runs("subimage", {}, input, 40, complete);
}

// A file size limit (its signal ignored) fails the writes as a full disk does.
TEST_F(TerminatedOutput, AFullDiskKeepsTheOldFileAndNamesTheTarget) {
  struct Case {
    const char* program;
    const char* arguments;
    const char* input;
    const char* message;
  };
  const Case cases[] = {
      {"subimage", "", "BIG.IMG\nOUT.IMG\n\n\n\n\n\n\n", "Error writing to file : OUT.IMG"},
      {"vantix", " --headless", "FILE BIG.IMG\nDISPLAY\nSAVE OUT.IMG\n", "file : OUT.IMG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    scratch_.write("OUT.IMG", {'o', 'l', 'd'});
    std::ofstream("input.txt") << c.input;
    const std::string run = std::string("trap '' XFSZ; ulimit -f 100; '" VX_BINARY_DIR "/") +
                            c.program + "'" + c.arguments + " < input.txt > said.txt";
    static_cast<void>(std::system(run.c_str()));
    const std::string said = file_text("said.txt");
    EXPECT_NE(said.find(c.message), std::string::npos) << said;
    EXPECT_EQ(said.find(".partial"), std::string::npos) << said;
    EXPECT_EQ(file_text("OUT.IMG"), "old");
    for (const auto& entry : std::filesystem::directory_iterator(scratch_.path()))
      EXPECT_FALSE(entry.path().string().ends_with(".partial")) << entry.path();
  }
}

}  // namespace
}  // namespace vx
