/*
 * Queues whole command lines as keys, runs program cycles until they are used up, and leaves the
 * results in the host for the test to inspect. The scratch directory changes the working directory
 * of the whole process, so relative file names resolve inside it, and nested instances must end in
 * reverse order.
 */
#pragma once
// A program on a scripted host with a chosen display type, run cycle by cycle
// (no title screen), and a scratch directory that is current while it lives.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command/command_loop.h"
#include "command/command_table.h"
#include "support/scripted_host.h"

namespace vx::testing {

inline constexpr int kVga320 = 4;  // 320 x 200
inline constexpr int kEga = 1;     // 640 x 350
inline constexpr int kVga = 3;     // 640 x 480

struct CommandSession {
  explicit CommandSession(int display_type = kVga) {
    program.device.set_type(display_type);
    program.device.set_graphics_mode();
    // Comes after the type and mode are set, because the position is taken from the device's text
    // sizes.
    program.messages.set_position(program.device.text_sizes().normal + 5, 1);
  }
  // Types the lines and runs cycles until EXIT, QUIT or the end of the keys.
  void run(const std::vector<std::string>& lines) {
    // All lines are queued before the first cycle, so a command that asks for more input takes it
    // from the next line. Keys left after EXIT stay queued for a later run.
    for (const auto& line : lines) host.type_line(line);
    try {
      for (;;) {
        int slot = run_one_cycle(program);
        if (slot == kExitSlot || slot == kQuitSlot) break;
      }
    } catch (const QuitRequest&) {
    }
  }
  // Counts messages equal to the whole text, over all runs so far; the host's shown() accepts a
  // part.
  [[nodiscard]] int count_shown(std::string_view text) const {
    int n = 0;
    for (const auto& m : host.messages) n += m == text ? 1 : 0;
    return n;
  }

  // Must stay declared before program, which is constructed from it.
  ScriptedHost host;
  Program program{host};
};

class ScratchWorkingDirectory {
 public:
  ScratchWorkingDirectory() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test processes running at once apart. Needs a running test, since the
    // test info is null outside one.
    path_ = std::filesystem::temp_directory_path() /
            ("vx_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
             std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~ScratchWorkingDirectory() {
    // Errors are swallowed so the destructor cannot throw, and the old directory is restored
    // before the scratch one is deleted.
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchWorkingDirectory(const ScratchWorkingDirectory&) = delete;
  ScratchWorkingDirectory& operator=(const ScratchWorkingDirectory&) = delete;

  void write(const std::string& name, std::string_view content) const {
    std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
  }
  void make_directory(const std::string& name) const {
    std::filesystem::create_directories(path_ / name);
  }
  // A file that cannot be opened reads as an empty string; exists() tells the two apart.
  [[nodiscard]] std::string read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  [[nodiscard]] bool exists(const std::string& name) const {
    return std::filesystem::exists(path_ / name);
  }
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

}  // namespace vx::testing
