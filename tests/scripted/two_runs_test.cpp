// Two runs of one user at the same time share drive C: and may save to the
// same names; neither may see or spoil what the other writes.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <thread>

#include "imagefile/image_fixtures.h"
#include "platform/child_process.h"
#include "scripted/image_session.h"

namespace vx {
namespace {

using testing::ChildProcess;
using testing::file_text;

constexpr int kRounds = 30;

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// A scratch directory as the working directory, holding drive C: too.
class TwoRuns : public ::testing::Test {
 protected:
  TwoRuns() {
    std::filesystem::create_directory(scratch_.file("tmp"));
    std::filesystem::current_path(scratch_.path());
  }
  ~TwoRuns() override { std::filesystem::current_path(before_); }

  void write_image(const std::string& name, int lines, int samples, std::uint8_t value,
                   const std::string& extra_label = "") {
    std::vector<std::uint8_t> data(static_cast<std::size_t>(lines * samples), value);
    scratch_.write(name,
                   testing::labelled_file(testing::image_label(lines, samples, 8, extra_label),
                                          testing::kLabelBytes, data));
  }
  [[nodiscard]] std::string drive_c() const {
    return scratch_.file("tmp/vantix-" + std::to_string(::getuid()));
  }
  // Both runs are fed their whole scripts before either is waited for.
  static void run_both(ChildProcess& a, const std::string& script_a, ChildProcess& b,
                       const std::string& script_b) {
    a.write_input(script_a);
    b.write_input(script_b);
    a.close_input();
    b.close_input();
    a.finish();
    b.finish();
  }

  testing::ScratchDirectory scratch_;
  std::filesystem::path before_ = std::filesystem::current_path();
  testing::EnvironmentSetting temporary_{"TMPDIR", scratch_.file("tmp")};
  testing::EnvironmentSetting no_browse_{"VXBROWSE", std::nullopt};
  testing::EnvironmentSetting no_drive_{"VXDRIVE_C", std::nullopt};
};

TEST_F(TwoRuns, EachDisplaySourceShowsItsOwnSource) {
  std::string scripts[2];
  for (int run = 0; run < 2; ++run) {
    const std::string letter(1, static_cast<char>('A' + run));
    write_image("SRC_" + letter + ".IMG", 40 + run, 50, 9);
    write_image("BRW_" + letter + ".IMG", 4, 4, 9, "SOURCE_FILE_NAME = SRC_" + letter + ".IMG\r\n");
    for (int round = 0; round < kRounds; ++round)
      scripts[run] += "FILE BRW_" + letter + ".IMG\nDISPLAY SOURCE\n";
  }
  ChildProcess a({"--headless"});
  ChildProcess b({"--headless"});
  run_both(a, scripts[0], b, scripts[1]);
  EXPECT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(b.status, 0) << b.err;
  // Each batch line is shown as it runs: every round ran the run's own file.
  EXPECT_EQ(count_of(a.out, "file SRC_A.IMG"), std::size_t{kRounds}) << a.out;
  EXPECT_EQ(count_of(b.out, "file SRC_B.IMG"), std::size_t{kRounds}) << b.out;
  EXPECT_EQ(count_of(a.out, "SRC_B"), 0u);
  EXPECT_EQ(count_of(b.out, "SRC_A"), 0u);
}

// Whenever it is looked at, the target is one run's complete file.
TEST_F(TwoRuns, SavesToOneNameNeverMix) {
  write_image("IMG_A.IMG", 100, 50, 10);
  write_image("IMG_B.IMG", 100, 60, 200);
  // Below the top message line, which shows the last message, and above the bottom.
  const std::string area = " SL 40 NL 50\n";
  std::string scripts[2];
  for (int run = 0; run < 2; ++run) {
    const std::string letter(1, static_cast<char>('A' + run));
    scripts[run] = "FILE IMG_" + letter + ".IMG\nDISPLAY\nSAVE C:\\REF_" + letter + ".IMG" + area;
    for (int round = 0; round < kRounds; ++round) scripts[run] += "SAVE C:\\SAME.IMG" + area;
  }
  const std::string target = drive_c() + "/SAME.IMG";
  std::set<std::string> seen;
  std::atomic<bool> running{true};
  std::thread watcher([&] {
    while (running) {
      std::this_thread::yield();
      if (std::filesystem::exists(target)) seen.insert(file_text(target));
    }
  });
  ChildProcess a({"--headless"});
  ChildProcess b({"--headless"});
  run_both(a, scripts[0], b, scripts[1]);
  running = false;
  watcher.join();
  seen.insert(file_text(target));

  const std::set<std::string> whole{file_text(drive_c() + "/REF_A.IMG"),
                                    file_text(drive_c() + "/REF_B.IMG")};
  for (const std::string& snapshot : seen) EXPECT_EQ(whole.count(snapshot), 1u);
  for (const ChildProcess* run : {&a, &b}) {
    EXPECT_EQ(count_of(run->out, "Image saved to file C:\\SAME.IMG"), std::size_t{kRounds})
        << run->out;
    EXPECT_EQ(count_of(run->out, "Cannot replace"), 0u);
  }
  for (const auto& entry : std::filesystem::directory_iterator(drive_c()))
    EXPECT_FALSE(entry.path().string().ends_with(".partial")) << entry.path();
}

}  // namespace
}  // namespace vx
