// Buffer files never outlive a run: whether it ends by EXIT, QUIT, the end of
// its input, Ctrl-C or a terminating signal, no ___BUF file is left behind.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include "imagefile/image_fixtures.h"
#include "platform/child_process.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

int buffer_files_in(const std::string& directory) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(directory))
    count += entry.path().filename().string().starts_with("___BUF");
  return count;
}

// Every buffer filled with FILE: the screen into A, A into B to Z.
std::string fill_every_buffer() {
  std::string script = "COPY SCREEN A FILE\n";
  for (char letter = 'B'; letter <= 'Z'; ++letter)
    script += std::string("COPY A ") + letter + " FILE\n";
  return script;
}

bool wait_for_files(const std::string& directory, int count) {
  for (int tries = 0; tries < 1000; ++tries) {
    if (buffer_files_in(directory) == count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST(BufferLifecycle, NoBufferFileOutlivesTheRun) {
  struct Ending {
    const char* name;
    const char* last_line;  // typed after the buffers are filled
    int signal_number;      // sent while the run waits for its next line; 0: none
  };
  const Ending endings[] = {
      {"EXIT", "EXIT\n", 0},       {"QUIT", "QUIT\n", 0},         {"end of input", "", 0},
      {"Ctrl-C", nullptr, SIGINT}, {"SIGTERM", nullptr, SIGTERM}, {"SIGHUP", nullptr, SIGHUP},
  };
  for (const Ending& ending : endings) {
    testing::ScratchDirectory drive;
    testing::EnvironmentSetting drive_c("VXDRIVE_C", drive.path());
    testing::EnvironmentSetting display("VANTIX", "vga");
    testing::ChildProcess run({"--headless"});
    run.write_input(fill_every_buffer());
    if (ending.signal_number != 0) {
      EXPECT_TRUE(wait_for_files(drive.path(), 26)) << ending.name;
      run.send_signal(ending.signal_number);
      // Ended by the signal, not by the end of input that finish() gives.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    } else {
      run.write_input(ending.last_line);
    }
    run.finish();
    EXPECT_EQ(buffer_files_in(drive.path()), 0) << ending.name << "\n" << run.out << run.err;
    EXPECT_EQ(run.out.find("Not enough memory"), std::string::npos) << ending.name;
    if (ending.signal_number == SIGINT) EXPECT_EQ(run.status, 2) << "the fatal stop";
    if (ending.signal_number == SIGTERM || ending.signal_number == SIGHUP)
      EXPECT_TRUE(run.signalled) << ending.name;
  }
}

}  // namespace
}  // namespace vx
